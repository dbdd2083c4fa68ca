// Programs that a program of the test started in turn (the help engine started by F1): found by
// parent process and image name, so the test can see them and end them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

std::vector<DWORD> ChildProcesses(DWORD dwParentId, const std::wstring& strImageName);
// Ends every such process; they would otherwise outlive the test and hold its output open.
void EndChildProcesses(DWORD dwParentId, const std::wstring& strImageName);
