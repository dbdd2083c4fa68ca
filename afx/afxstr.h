// CString: a UTF-16 string whose growth failures raise CMemoryException.
#pragma once

#include "afxtypes.h"

#include <cstddef>
#include <new>
#include <string>
#include <vector>

[[noreturn]] void AfxThrowMemoryException();

// Allocates through the global heap; running out raises CMemoryException, never std::bad_alloc,
// so that every failure of the program travels as a CException.
template <class T>
struct CAfxAllocator {
  typedef T value_type;
  CAfxAllocator() = default;
  template <class U>
  CAfxAllocator(const CAfxAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    void* p = ::operator new(n * sizeof(T), std::nothrow);
    if (p == nullptr) AfxThrowMemoryException();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t) noexcept { ::operator delete(p); }
  template <class U>
  bool operator==(const CAfxAllocator<U>&) const noexcept { return true; }
  template <class U>
  bool operator!=(const CAfxAllocator<U>&) const noexcept { return false; }
};

class CString {
 public:
  typedef std::basic_string<XCHAR, std::char_traits<XCHAR>, CAfxAllocator<XCHAR>> Buffer;

  CString() = default;
  CString(PCXSTR psz) : m_str(psz) {}
  CString(PCXSTR pch, int nLength) : m_str(pch, static_cast<size_t>(nLength)) {}
  CString(XCHAR ch, int nRepeat) : m_str(static_cast<size_t>(nRepeat), ch) {}
  // One unit for each element of a range, each widened as it is.
  template <class It>
  CString(It first, It last) : m_str(first, last) {}

  int GetLength() const { return static_cast<int>(m_str.size()); }
  bool IsEmpty() const { return m_str.empty(); }
  XCHAR GetAt(int i) const { return m_str[static_cast<size_t>(i)]; }
  XCHAR operator[](int i) const { return GetAt(i); }
  void SetAt(int i, XCHAR ch) { m_str[static_cast<size_t>(i)] = ch; }
  PCXSTR GetString() const { return m_str.c_str(); }
  operator PCXSTR() const { return m_str.c_str(); }

  // The last nCount characters; the whole string when it is no longer.
  CString Right(int nCount) const;
  CString Left(int nCount) const;
  CString Mid(int iFirst) const;
  CString Mid(int iFirst, int nCount) const;

  int Find(XCHAR ch, int iStart = 0) const;
  int ReverseFind(XCHAR ch) const;

  CString& operator+=(const CString& s) { m_str += s.m_str; return *this; }
  CString& operator+=(PCXSTR psz) { m_str += psz; return *this; }
  CString& operator+=(XCHAR ch) { m_str += ch; return *this; }

  // Replaces every occurrence of pszOld; returns how many were replaced.
  int Replace(PCXSTR pszOld, PCXSTR pszNew);

  // One allocation for the whole: a copy of a grown by b would take two (a path is a root and a name).
  friend CString operator+(const CString& a, const CString& b) { return Joined(a.m_str.data(), a.m_str.size(), b.m_str.data(), b.m_str.size()); }
  friend CString operator+(const CString& a, PCXSTR b) { return Joined(a.m_str.data(), a.m_str.size(), b, Buffer::traits_type::length(b)); }
  friend CString operator+(PCXSTR a, const CString& b) { return Joined(a, Buffer::traits_type::length(a), b.m_str.data(), b.m_str.size()); }
  friend CString operator+(const CString& a, XCHAR b) { return Joined(a.m_str.data(), a.m_str.size(), &b, 1); }
  friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
  friend bool operator==(const CString& a, PCXSTR b) { return a.m_str.compare(b) == 0; }
  friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
  friend bool operator!=(const CString& a, PCXSTR b) { return !(a == b); }

#ifdef _WIN32
  // Formats as the wide printf family of the C runtime does (%s takes a wide string).
  void Format(PCXSTR pszFormat, ...);
#endif
  // Loads string nID of the program's string table (built in, where there are no resources);
  // FALSE when it has none.
  BOOL LoadString(UINT nID);

 private:
  static CString Joined(PCXSTR a, size_t nA, PCXSTR b, size_t nB) {
    CString r;
    r.m_str.reserve(nA + nB);
    r.m_str.append(a, nA).append(b, nB);
    return r;
  }

  Buffer m_str;
};

// A vector whose growth raises CMemoryException as a CString's does.
template <class T>
using CAfxVector = std::vector<T, CAfxAllocator<T>>;
typedef CAfxVector<CString> CStringVector;

// String nID of the program's string table where it lies, read-only and not terminated: nothing is
// copied, so the reports of failures can read it when memory has run out. FALSE when there is none.
BOOL AfxFindString(UINT nID, PCXSTR* ppText, int* pnLength);

// Text as UTF-8 bytes, as pipes, files and git take it. On POSIX a name's bytes come back as they
// were read, whatever they were (afxpath.h).
typedef std::basic_string<char, std::char_traits<char>, CAfxAllocator<char>> CUtf8;
CUtf8 AfxToUtf8(const CString& str);

// UTF-8 that keeps every byte, on both platforms: valid UTF-8 is decoded, and any other byte b
// becomes the lone surrogate U+DC00 + b, which encodes back into b, so that any bytes round-trip.
// POSIX names are read so (afxpath.h); a report that gives a name's bytes back uses it too.
CString AfxFromUtf8KeepingBytes(const char* pBytes, size_t nLength);
CUtf8 AfxToUtf8KeepingBytes(const CString& str);
// A unit that stands for a byte that was not UTF-8.
BOOL AfxIsByteKept(XCHAR ch);
