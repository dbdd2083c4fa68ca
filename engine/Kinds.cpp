/*
 * Ties each kind's command-line name to its suffix, label and option flag, and finds a kind by
 * that name.
 */
#include "Kinds.h"

#include "afxstr.h"

// Rows keep the enum's order, because KindNamed returns the row's index as the kind: "h" is found
// at 2, KIND_H.
const KindInfo g_kinds[KIND_COUNT] = {
    {_T("c"), _T(".c"), 2, _T("*.c"), &ScanOptions::m_bExtC},
    {_T("cpp"), _T(".cpp"), 4, _T("*.cpp"), &ScanOptions::m_bExtCpp},
    {_T("h"), _T(".h"), 2, _T("*.h"), &ScanOptions::m_bExtH},
    {_T("java"), _T(".java"), 5, _T("*.java"), &ScanOptions::m_bExtJava},
    {_T("cs"), _T(".cs"), 3, _T("*.cs"), &ScanOptions::m_bExtCs},
    {_T("py"), _T(".py"), 3, _T("*.py"), &ScanOptions::m_bExtPy},
    {_T("all"), nullptr, 0, _T("*.*"), &ScanOptions::m_bAllFiles},
};

Kind KindNamed(PCXSTR pszName) {
  for (int kind = 0; kind < KIND_COUNT; ++kind) {
    if (CString(g_kinds[kind].m_pszName) == pszName) return static_cast<Kind>(kind);
  }
  return KIND_NONE;
}
