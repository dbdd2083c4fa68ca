// Reading ignore files: what a file that does not open means, and what a read that fails does.
#pragma once

#include "IgnoreRules.h"

#include <vector>

class CStdioFile;

typedef std::vector<char, CAfxAllocator<char>> CFileText;

// The bytes of the ignore file at strPath; FALSE when it cannot be opened (no such file, or one
// that the class layer refuses to open, as the count passes over such files too). Raises
// CFileException when a read fails, or when someone else holds the file open (Windows).
BOOL ReadIgnoreFile(const CString& strPath, CFileText& text);
// Adds the lines of the ignore file at strPath, as ReadIgnoreFile reads it.
BOOL LoadIgnoreFile(CIgnoreRules& rules, const CString& strPath);
// The same for a file the caller opened, as a parallel walk opens what its workers may hold too;
// closes it.
void AddOpenIgnoreFile(CIgnoreRules& rules, CStdioFile& file);
