// The kinds of entry a count can choose: the dialog's six name suffixes and "every entry", in the
// order the name filter tests them, the dialog's boxes are laid out and every report lists them;
// and, for the command line, any further extension, a kind of its own.
#pragma once

#include "ScanOptions.h"
#include "afxstr.h"

#include <vector>

// An index into a count's CKindSet: the dialog's seven come first, at fixed places.
typedef int Kind;
enum : Kind {
  KIND_NONE = -1,
  KIND_C,
  KIND_CPP,
  KIND_H,
  KIND_JAVA,
  KIND_CS,
  KIND_PY,
  KIND_ALL,  // every entry, whatever its name
  KIND_COUNT  // the dialog's seven; a CKindSet's further extensions follow
};

struct KindInfo {
  PCXSTR m_pszName;    // as the command line names it: "c"; "all" for every entry
  PCXSTR m_pszSuffix;  // the name's ending that chooses it: ".c"; nullptr for every entry
  int m_nSuffixLength;
  PCXSTR m_pszLabel;   // the dialog box's label: "*.c"
  BOOL ScanOptions::*m_pbChosen;
};

// The dialog's table, indexed by Kind.
extern const KindInfo g_kinds[KIND_COUNT];

// The dialog's kind whose command-line name is pszName, or KIND_NONE.
Kind KindNamed(PCXSTR pszName);

// The kinds one count chose: the dialog's flags, and further extensions after them.
class CKindSet {
 public:
  explicit CKindSet(const ScanOptions& options);

  // An extension without its dot: one of the dialog's six is chosen as its box would be; any
  // other becomes a kind of its own, after those chosen before it.
  void ChooseExtension(const CString& strExtension);
  void ChooseAll() { m_options.m_bAllFiles = TRUE; }

  // The kind that counts a name: the dialog's six in their order, then the further extensions in
  // theirs, then "every entry". Case matters, as it does for the dialog's suffixes.
  Kind Match(const CString& strName) const;

  BOOL ChoosesAny() const;
  // The dialog's seven and the further extensions: every Kind below it is valid.
  int Count() const { return KIND_COUNT + static_cast<int>(m_extraSuffixes.size()); }
  CString Label(Kind kind) const;  // "*.c", "*.cc", "*.*"

 private:
  ScanOptions m_options;
  ScanOptions m_suffixesOnly;  // m_options without "every entry", for the dialog's name filter
  std::vector<CString, CAfxAllocator<CString>> m_extraSuffixes;  // with the dot: ".cc"
};
