// quarvel-count, the command-line counter on the same engine, run on the same tree and boxes as
// the dialog, so the two totals can be compared.
#pragma once

#include <set>
#include <string>

// The counter's arguments for the ticked boxes (1001 to 1008) and the folder.
std::wstring CountArguments(const std::set<int>& boxes, const std::wstring& strFolder);
// Runs QUARVEL_COUNT_EXE with strArgs and returns its standard output without the line end.
std::wstring RunQuarvelCount(const std::wstring& strArgs);
