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

// The dialog's kinds, indexed by Kind: the name the command line gives it ("c"; "all" for every
// entry), which is its suffix without the dot and its box's label without "*.", and its box.
struct KindInfo {
  PCXSTR m_pszName;
  BOOL ScanOptions::*m_pbChosen;
};
extern const KindInfo g_kinds[KIND_COUNT];

// The dialog's kind whose command-line name is pszName, or KIND_NONE.
Kind KindNamed(PCXSTR pszName);

// The kinds one count chose: a list of name suffixes, each with its kind, and "every entry".
class CKindSet {
 public:
  // The dialog's boxes; ScanOptions is read here alone.
  explicit CKindSet(const ScanOptions& options);

  // An extension without its dot: one of the dialog's six is chosen as its box would be; any
  // other becomes a kind of its own, after those chosen before it.
  void ChooseExtension(const CString& strExtension);
  void ChooseAll() { m_bAll = TRUE; }
  // A leading dot starts no extension: ".c" then has none, as ".gitignore" has none. For
  // quarvel-loc, whose kinds are languages' extensions; the dialog's "*.c" takes a file named ".c".
  void TakeLeadingDotAsName() { m_bLeadingDotIsName = TRUE; }

  // The kind that counts a name: the first chosen suffix, in kind order (the dialog's six in their
  // order, then the further extensions in theirs), that ends the name, and leaves some of it
  // before the suffix if a leading dot is a name's; then "every entry". Case matters, as it does
  // for the dialog's suffixes.
  Kind Match(const CString& strName) const;

  BOOL ChoosesAny() const { return m_bAll || !m_suffixes.empty(); }
  // The dialog's seven and the further extensions: every Kind below it is valid.
  int Count() const { return KIND_COUNT + m_nExtra; }
  CString Label(Kind kind) const;  // "*.c", "*.cc", "*.*"
  // All that Match reads, as one text: two sets that give the same text match alike.
  CString Key() const;

 private:
  struct CSuffix {
    Kind m_kind;
    CString m_strSuffix;  // with the dot: ".cc"
  };
  void Choose(Kind kind, const CString& strExtension);
  const CSuffix* Find(Kind kind) const;

  std::vector<CSuffix, CAfxAllocator<CSuffix>> m_suffixes;  // in kind order
  int m_nExtra = 0;
  BOOL m_bAll = FALSE;
  BOOL m_bLeadingDotIsName = FALSE;
};
