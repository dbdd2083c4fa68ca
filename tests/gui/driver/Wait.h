// Waiting for another process's windows: every wait has an end.
#pragma once

#include <windows.h>

#include <functional>

// Long enough for Wine on a busy machine; a wait that runs out is a failure, never a pass.
constexpr DWORD kWaitMs = 15000;

// Polls bCondition until it holds or dwTimeoutMs have passed; returns whether it held.
bool WaitUntil(const std::function<bool()>& bCondition, DWORD dwTimeoutMs = kWaitMs);
