#include "public/Languages.h"

#include "lines/LanguageTable.h"
#include "afxpath.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Names are looked up in one sorted index of every extension, file name and interpreter of the
// table, built on first use; a lookup folds the name into a buffer on the stack and searches it.

namespace {

enum KEY_KIND { KEY_EXTENSION, KEY_FILE_NAME, KEY_INTERPRETER };

struct CKey {
  KEY_KIND m_nKind;
  const char* m_p;  // into the table's strings, not ended where the key ends
  size_t m_n;
  int m_iLanguage;
};

bool KeyLess(const CKey& a, const CKey& b) {
  if (a.m_nKind != b.m_nKind) return a.m_nKind < b.m_nKind;
  int n = std::memcmp(a.m_p, b.m_p, std::min(a.m_n, b.m_n));
  return n != 0 ? n < 0 : a.m_n < b.m_n;
}

void AddKeys(std::vector<CKey>& keys, KEY_KIND nKind, const char* psz, int iLanguage) {
  while (*psz != '\0') {
    while (*psz == ' ') ++psz;
    const char* pEnd = psz;
    while (*pEnd != '\0' && *pEnd != ' ') ++pEnd;
    if (pEnd > psz) keys.push_back({nKind, psz, static_cast<size_t>(pEnd - psz), iLanguage});
    psz = pEnd;
  }
}

// Where two languages claim a key, the first in the table keeps it (a shared extension's common
// language comes first).
const std::vector<CKey>& Index() {
  static const std::vector<CKey> index = [] {
    std::vector<CKey> keys;
    for (int i = 0; i < LANGUAGE_TABLE_SIZE; ++i) {
      AddKeys(keys, KEY_EXTENSION, LANGUAGE_TABLE[i].m_pszExtensions, i);
      AddKeys(keys, KEY_FILE_NAME, LANGUAGE_TABLE[i].m_pszFileNames, i);
      AddKeys(keys, KEY_INTERPRETER, LANGUAGE_TABLE[i].m_pszInterpreters, i);
    }
    std::stable_sort(keys.begin(), keys.end(), KeyLess);
    return keys;
  }();
  return index;
}

const CLanguage* Find(KEY_KIND nKind, const char* p, size_t n) {
  const std::vector<CKey>& index = Index();
  CKey key = {nKind, p, n, 0};
  auto it = std::lower_bound(index.begin(), index.end(), key, KeyLess);
  if (it == index.end() || KeyLess(key, *it)) return nullptr;
  return &LANGUAGE_TABLE[it->m_iLanguage];
}

// A name folded to lower-case ASCII; other characters become 0x80, which no key holds.
struct CFolded {
  enum { MAX = 128 };
  char m_ach[MAX];
  size_t m_n = 0;
  bool m_bCut = false;  // only the name's end fitted

  template <class It>
  CFolded(It first, It last) {
    if (last - first > static_cast<ptrdiff_t>(MAX)) {
      first = last - MAX;
      m_bCut = true;
    }
    for (; first != last; ++first) {
      unsigned c = static_cast<unsigned>(*first);
      if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
      m_ach[m_n++] = c < 0x80 ? static_cast<char>(c) : static_cast<char>(0x80);
    }
  }
};

// ---- Shared extensions, each settled by a look at the first data ----

// The data's lines, up to the first 4 KiB, each without its line end.
template <class Look>
bool AnyLine(const unsigned char* p, size_t n, Look look) {
  const unsigned char* pEnd = p + std::min<size_t>(n, 4096);
  while (p < pEnd) {
    const unsigned char* pLine = p;
    while (p < pEnd && *p != '\n') ++p;
    const unsigned char* pText = pLine;
    while (pText < p && (*pText == ' ' || *pText == '\t')) ++pText;
    if (look(pText, static_cast<size_t>(p - pText))) return true;
    ++p;
  }
  return false;
}

bool Begins(const unsigned char* p, size_t n, const char* psz) {
  size_t nPrefix = std::strlen(psz);
  return n >= nPrefix && std::memcmp(p, psz, nPrefix) == 0;
}

bool BeginsAny(const unsigned char* p, size_t n, const char* const* apsz) {
  for (; *apsz != nullptr; ++apsz) {
    if (Begins(p, n, *apsz)) return true;
  }
  return false;
}

// A Prolog clause: a lower-case head, then :- before anything Perl's statements hold.
bool IsPrologClause(const unsigned char* l, size_t nl) {
  if (nl == 0 || l[0] < 'a' || l[0] > 'z') return false;
  for (size_t i = 1; i + 1 < nl; ++i) {
    if (l[i] == ':' && l[i + 1] == '-') return true;
    if (l[i] == '$' || l[i] == ';' || l[i] == '{' || l[i] == '=') return false;
  }
  return false;
}

bool Holds(const CContentRule& rule, const unsigned char* p, size_t n) {
  switch (rule.m_nTest) {
    case TEST_DATA_STARTS:
      return BeginsAny(p, n, rule.m_apszWords);
    case TEST_LINE_STARTS:
      return AnyLine(p, n, [&](const unsigned char* l, size_t nl) { return BeginsAny(l, nl, rule.m_apszWords); });
    case TEST_LINE_CHECK:
      switch (rule.m_nCheck) {
        case CHECK_PROLOG_CLAUSE: return AnyLine(p, n, IsPrologClause);
        case CHECK_NONE: break;
      }
      break;
  }
  return false;
}

const CLanguage* Settle(const CSharedExtension& shared, const unsigned char* p, size_t n) {
  for (int i = 0; i < shared.m_nRules; ++i) {
    if (Holds(shared.m_pRules[i], p, n)) return &LANGUAGE_TABLE[shared.m_pRules[i].m_iLanguage];
  }
  return &LANGUAGE_TABLE[shared.m_iDefault];
}

// CNameMatch::m_nSettle: 1 + the index of the extension in SHARED_EXTENSIONS, or 0.
int SharedIndex(const char* p, size_t n) {
  for (int i = 0; i < SHARED_EXTENSION_COUNT; ++i) {
    const char* psz = SHARED_EXTENSIONS[i].m_pszExtension;
    if (std::strlen(psz) == n && std::memcmp(psz, p, n) == 0) return i + 1;
  }
  return 0;
}

CNameMatch MatchFolded(const CFolded& name) {
  if (!name.m_bCut) {
    const CLanguage* pLanguage = Find(KEY_FILE_NAME, name.m_ach, name.m_n);
    if (pLanguage != nullptr) return {pLanguage, 0};
  }
  for (size_t i = 1; i < name.m_n; ++i) {
    if (name.m_ach[i] != '.') continue;
    const char* pExtension = name.m_ach + i + 1;
    size_t nExtension = name.m_n - i - 1;
    const CLanguage* pLanguage = Find(KEY_EXTENSION, pExtension, nExtension);
    if (pLanguage != nullptr) return {pLanguage, SharedIndex(pExtension, nExtension)};
  }
  return {nullptr, 0};
}

// #!/bin/sh, #!/usr/bin/env -S python3 -u, #!perl -w: the interpreter's name, then without a
// version (python3.11, then python).
const CLanguage* LanguageOfHashBang(const unsigned char* p, size_t n) {
  if (n < 2 || p[0] != '#' || p[1] != '!') return nullptr;
  const unsigned char* pEnd = p + n;
  const unsigned char* pLine = static_cast<const unsigned char*>(std::memchr(p, '\n', n));
  if (pLine != nullptr) pEnd = pLine;
  const unsigned char* pc = p + 2;
  bool bEnv = false;
  while (pc < pEnd) {
    while (pc < pEnd && (*pc == ' ' || *pc == '\t')) ++pc;
    const unsigned char* pWord = pc;
    while (pc < pEnd && *pc != ' ' && *pc != '\t' && *pc != '\r') ++pc;
    if (pc == pWord) return nullptr;
    const unsigned char* pBase = pc;
    while (pBase > pWord && pBase[-1] != '/') --pBase;
    CFolded word(pBase, pc);
    // A path that ends in '/' leaves an empty word, which names nothing.
    if (bEnv && word.m_n > 0 && (word.m_ach[0] == '-' || std::memchr(word.m_ach, '=', word.m_n) != nullptr)) continue;
    if (!bEnv && word.m_n == 3 && std::memcmp(word.m_ach, "env", 3) == 0) {
      bEnv = true;
      continue;
    }
    const CLanguage* pLanguage = Find(KEY_INTERPRETER, word.m_ach, word.m_n);
    size_t nName = word.m_n;
    while (pLanguage == nullptr && nName > 0 && (word.m_ach[nName - 1] == '.' || (word.m_ach[nName - 1] >= '0' && word.m_ach[nName - 1] <= '9'))) {
      --nName;
      pLanguage = Find(KEY_INTERPRETER, word.m_ach, nName);
    }
    return pLanguage;
  }
  return nullptr;
}

}  // namespace

int LanguageCount() { return LANGUAGE_TABLE_SIZE; }

const CLanguage& LanguageAt(int i) { return LANGUAGE_TABLE[i]; }

CString LanguageWords(const char* pszList, XCHAR chSeparator) {
  CString strWords;
  for (const char* psz = pszList; *psz != '\0'; ++psz) strWords += *psz == ' ' ? chSeparator : static_cast<XCHAR>(*psz);
  return strWords;
}

const CLanguage* FindLanguageByName(const CString& strName) {
  CFolded name(strName.GetString(), strName.GetString() + strName.GetLength());
  if (name.m_bCut) return nullptr;
  for (int i = 0; i < LANGUAGE_TABLE_SIZE; ++i) {
    PCXSTR psz = LANGUAGE_TABLE[i].m_pszName;
    size_t k = 0;
    while (k < name.m_n && psz[k] != 0 && (psz[k] >= 'A' && psz[k] <= 'Z' ? psz[k] + 'a' - 'A' : psz[k]) == name.m_ach[k]) ++k;
    if (k == name.m_n && psz[k] == 0) return &LANGUAGE_TABLE[i];
  }
  return nullptr;
}

const CLanguage* FindLanguage(const CString& strExtension) {
  CFolded extension(strExtension.GetString(), strExtension.GetString() + strExtension.GetLength());
  return extension.m_bCut ? nullptr : Find(KEY_EXTENSION, extension.m_ach, extension.m_n);
}

CNameMatch MatchLanguageName(const CString& strName) {
  PCXSTR psz = strName.GetString();
  int iStart = strName.GetLength();
  while (iStart > 0 && !AfxIsPathSeparator(psz[iStart - 1])) --iStart;
  return MatchFolded(CFolded(psz + iStart, psz + strName.GetLength()));
}

const CLanguage* LanguageOfData(const CNameMatch& match, const unsigned char* p, size_t n) {
  if (match.m_nSettle > 0) return Settle(SHARED_EXTENSIONS[match.m_nSettle - 1], p, n);
  if (match.m_pLanguage != nullptr) return match.m_pLanguage;
  return LanguageOfHashBang(p, n);
}
