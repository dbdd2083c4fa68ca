/*
 * Polls a condition every 20 ms, testing it at least once even with a zero timeout.
 */
#include "Wait.h"

bool WaitUntil(const std::function<bool()>& bCondition, DWORD dwTimeoutMs) {
  const ULONGLONG nEnd = ::GetTickCount64() + dwTimeoutMs;
  for (;;) {
    if (bCondition()) return true;
    if (::GetTickCount64() >= nEnd) return false;
    ::Sleep(20);
  }
}
