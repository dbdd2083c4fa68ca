// Paths that the build hands over in the environment are host paths (/work/...); Wine shows the
// host's root as drive Z:.
#pragma once

#include <string>

std::wstring FromHostPath(const std::string& strHostPath);
// A host path from the environment variable pszName, as a Windows path; throws when unset.
std::wstring HostPathFromEnvironment(const char* pszName);
