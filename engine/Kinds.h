// The kinds of entry a count can choose: six name suffixes and "every entry", in the order the
// name filter tests them, the dialog's boxes are laid out and every report lists them.
#pragma once

#include "ScanOptions.h"

enum Kind {
  KIND_NONE = -1,
  KIND_C,
  KIND_CPP,
  KIND_H,
  KIND_JAVA,
  KIND_CS,
  KIND_PY,
  KIND_ALL,  // every entry, whatever its name
  KIND_COUNT
};

struct KindInfo {
  PCXSTR m_pszName;    // as the command line names it: "c"; "all" for every entry
  PCXSTR m_pszSuffix;  // the name's ending that chooses it: ".c"; nullptr for every entry
  int m_nSuffixLength;
  PCXSTR m_pszLabel;   // the dialog box's label: "*.c"
  BOOL ScanOptions::*m_pbChosen;
};

// The table, indexed by Kind.
extern const KindInfo g_kinds[KIND_COUNT];

// The kind whose command-line name is pszName, or KIND_NONE.
Kind KindNamed(PCXSTR pszName);
