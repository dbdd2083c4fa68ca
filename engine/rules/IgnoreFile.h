// Reading ignore files and git's own small files: what a file that does not open means, and what a
// read that fails does.
#pragma once

#include "rules/IgnoreRules.h"

#include <vector>

class CRuleFileOpener;

typedef std::vector<char, CAfxAllocator<char>> CFileText;

// The bytes of the file at strPath, opened through opener; FALSE when it cannot be opened (no such
// file, or one that the class layer refuses to open, as the count passes over such files too).
// Raises CFileException when a read fails, or when someone else holds the file open (Windows):
// leaving its rules out would count what git ignores. bRefuseLink: a file that is a symbolic link
// is not read (FALSE), as git reads no .gitignore that is one (since 2.32).
BOOL ReadIgnoreFile(const CString& strPath, CFileText& text, CRuleFileOpener& opener, BOOL bRefuseLink = FALSE);
// Adds the lines of the ignore file at strPath, as ReadIgnoreFile reads it.
BOOL LoadIgnoreFile(CIgnoreRules& rules, const CString& strPath, CRuleFileOpener& opener);

// The ignore files of a folder in the tree: with bGitignore its .gitignore unless that is a
// symbolic link, and with bDotIgnore its .ignore, at the rank above (as ripgrep reads it).
void LoadFolderIgnoreFiles(CIgnoreRules& rules, const CString& strFolder, BOOL bGitignore, BOOL bDotIgnore,
                           CRuleFileOpener& opener);
// The same for the patterns of a folder above the folder counted: its .gitignore's into
// gitPatterns, its .ignore's into dotPatterns.
void AppendFolderIgnoreFiles(CPatternList& gitPatterns, CPatternList& dotPatterns, const CString& strFolder,
                             BOOL bDotIgnore, BOOL bFoldCase, CRuleFileOpener& opener);
