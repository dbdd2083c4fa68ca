// The rules tests' words for a verdict: paths written in UTF-8, and verdicts as names that a failure prints.
#pragma once

#include "rules/IgnoreRules.h"
#include "TempTree.h"

#include <initializer_list>
#include <string>
#include <utility>

inline constexpr CIgnoreRules::Verdict NONE = CIgnoreRules::NOT_MATCHED;
inline constexpr CIgnoreRules::Verdict IGNORED = CIgnoreRules::IGNORED;
inline constexpr CIgnoreRules::Verdict KEPT = CIgnoreRules::KEPT;

// A relative path or a pattern written in UTF-8, as the platform's CString.
inline CString Text(const char* pszUtf8) { return ToCString(fs::u8path(pszUtf8)); }

inline const char* VerdictName(CIgnoreRules::Verdict verdict) {
  return verdict == IGNORED ? "IGNORED" : verdict == KEPT ? "KEPT" : "NOT_MATCHED";
}

inline CIgnoreRules::Verdict MatchOf(const CIgnoreRules& rules, const char* pszPath, BOOL bFolder = FALSE) {
  return rules.Match(Text(pszPath), bFolder);
}

// Verdicts as one text, so that a failure shows them all.
inline std::string Verdicts(const CIgnoreRules& rules, std::initializer_list<std::pair<const char*, BOOL>> paths) {
  std::string text;
  for (const auto& path : paths) text += std::string(path.first) + "=" + VerdictName(MatchOf(rules, path.first, path.second)) + " ";
  return text;
}
