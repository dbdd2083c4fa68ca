#include "afxpath.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

const XCHAR ESCAPE_BASE = 0xDC00;  // an undecodable byte b becomes U+DC00 + b, b >= 0x80

BOOL IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence at p[0, n), or 0 when none starts there. Overlong forms,
// encoded surrogates and code points past U+10FFFF are not valid.
size_t SequenceLength(const unsigned char* p, size_t n) {
  unsigned char b = p[0];
  if (b < 0x80) return 1;
  size_t length;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3;
    if (b == 0xE0) low = 0xA0;
    if (b == 0xED) high = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4;
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (n < length || p[1] < low || p[1] > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (!IsContinuation(p[i])) return 0;
  }
  return length;
}

char32_t DecodeSequence(const unsigned char* p, size_t length) {
  static const unsigned char leadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t code = p[0] & leadMask[length];
  for (size_t i = 1; i < length; ++i) code = (code << 6) | (p[i] & 0x3F);
  return code;
}

void AppendCodePoint(CString& str, char32_t code) {
  if (code < 0x10000) {
    str += static_cast<XCHAR>(code);
    return;
  }
  code -= 0x10000;
  str += static_cast<XCHAR>(0xD800 + (code >> 10));
  str += static_cast<XCHAR>(0xDC00 + (code & 0x3FF));
}

void AppendUtf8(CNativePath& bytes, char32_t code) {
  if (code < 0x80) {
    bytes += static_cast<char>(code);
  } else if (code < 0x800) {
    bytes += static_cast<char>(0xC0 | (code >> 6));
    bytes += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    bytes += static_cast<char>(0xE0 | (code >> 12));
    bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    bytes += static_cast<char>(0xF0 | (code >> 18));
    bytes += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (code & 0x3F));
  }
}

BOOL IsHighSurrogate(XCHAR ch) { return ch >= 0xD800 && ch <= 0xDBFF; }
BOOL IsLowSurrogate(XCHAR ch) { return ch >= 0xDC00 && ch <= 0xDFFF; }
BOOL IsEscapedByte(XCHAR ch) { return ch >= ESCAPE_BASE + 0x80 && ch <= ESCAPE_BASE + 0xFF; }

BOOL GetCurrentFolder(CString& strFolder) {
  char* pszCwd = ::getcwd(nullptr, 0);
  if (pszCwd == nullptr) {
    if (errno == ENOMEM) AfxThrowMemoryException();
    return FALSE;
  }
  CNativePath cwd(pszCwd);
  std::free(pszCwd);
  strFolder = AfxPathFromNative(cwd.data(), cwd.size());
  return TRUE;
}

// Drops the last component of an absolute path; the root stays.
CString ParentOf(const CString& strPath) {
  int iSep = strPath.ReverseFind(_T('/'));
  return strPath.Left(iSep > 0 ? iSep : 1);
}

// Resolves "." and ".." by the names alone and collapses runs of "/", as Windows does.
CString Normalize(const CString& strAbsolute) {
  CString strResult(_T("/"));
  int nLength = strAbsolute.GetLength();
  for (int iStart = 0; iStart < nLength;) {
    int iEnd = strAbsolute.Find(_T('/'), iStart);
    if (iEnd < 0) iEnd = nLength;
    CString strPart = strAbsolute.Mid(iStart, iEnd - iStart);
    if (strPart == _T("..")) {
      strResult = ParentOf(strResult);
    } else if (!strPart.IsEmpty() && strPart != _T(".")) {
      if (strResult.GetLength() > 1) strResult += _T('/');
      strResult += strPart;
    }
    iStart = iEnd + 1;
  }
  if (strAbsolute[nLength - 1] == _T('/') && strResult.GetLength() > 1) strResult += _T('/');
  return strResult;
}

// An absolute path with no "." or ".." component and no run of separators is its own absolute
// form: the walk's paths are such, so most paths need no second look.
BOOL IsNormal(const CString& strPath) {
  int nLength = strPath.GetLength();
  if (nLength == 0 || strPath[0] != _T('/')) return FALSE;
  for (int i = 0; i < nLength; ++i) {
    if (strPath[i] != _T('/')) continue;
    int nDots = 0;
    while (i + 1 + nDots < nLength && strPath[i + 1 + nDots] == _T('.')) ++nDots;
    int iAfter = i + 1 + nDots;
    BOOL bEnded = iAfter == nLength || strPath[iAfter] == _T('/');
    if (i + 1 < nLength && strPath[i + 1] == _T('/')) return FALSE;
    if ((nDots == 1 || nDots == 2) && bEnded) return FALSE;
  }
  return TRUE;
}

}  // namespace

BOOL AfxIsPathSeparator(XCHAR ch) { return ch == _T('/'); }

int AfxDriveLength(const CString&) { return 0; }

BOOL AfxFullPath(const CString& strPath, CString& strFull) {
  if (strPath.IsEmpty()) return FALSE;
  if (IsNormal(strPath)) {
    strFull = strPath;
    return TRUE;
  }
  CString strAbsolute = strPath;
  if (strPath[0] != _T('/')) {
    CString strCurrent;
    if (!GetCurrentFolder(strCurrent)) return FALSE;
    strAbsolute = strCurrent + _T("/") + strPath;
  }
  strFull = Normalize(strAbsolute);
  return TRUE;
}

CString AfxPathFromNative(const char* pszBytes, size_t nLength) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(pszBytes);
  // Most names are ASCII: one unit a byte, made in one go.
  if (std::all_of(p, p + nLength, [](unsigned char b) { return b < 0x80; })) return CString(p, p + nLength);
  CString str;
  for (size_t i = 0; i < nLength;) {
    size_t length = SequenceLength(p + i, nLength - i);
    if (length == 0) {
      str += static_cast<XCHAR>(ESCAPE_BASE + p[i]);
      ++i;
      continue;
    }
    AppendCodePoint(str, DecodeSequence(p + i, length));
    i += length;
  }
  return str;
}

CNativePath AfxPathToNative(const CString& strPath) {
  CNativePath bytes;
  int nLength = strPath.GetLength();
  for (int i = 0; i < nLength; ++i) {
    XCHAR ch = strPath[i];
    if (IsHighSurrogate(ch) && i + 1 < nLength && IsLowSurrogate(strPath[i + 1])) {
      AppendUtf8(bytes, 0x10000 + ((char32_t(ch) - 0xD800) << 10) + (char32_t(strPath[i + 1]) - 0xDC00));
      ++i;
    } else if (IsEscapedByte(ch)) {
      bytes += static_cast<char>(ch - ESCAPE_BASE);
    } else {
      AppendUtf8(bytes, ch);
    }
  }
  return bytes;
}

CUtf8 AfxToUtf8(const CString& str) { return AfxPathToNative(str); }

CPathAt::CPathAt(const CNativePath& path) : m_nFolder(AT_FDCWD), m_pszName(path.c_str()) {
  size_t nStart = 0;
  while (path.size() - nStart >= PATH_MAX) {
    // The longest run of whole parts that one call takes.
    size_t iSep = path.rfind('/', nStart + PATH_MAX - 2);
    if (iSep == CNativePath::npos || iSep < nStart) {
      errno = ENAMETOOLONG;  // a single name longer than any call takes
      m_bReached = FALSE;
      return;
    }
    CNativePath part = path.substr(nStart, iSep + 1 - nStart);
    int nNext = ::openat(m_nFolder, part.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    int nError = errno;
    if (m_nFolder >= 0) ::close(m_nFolder);
    m_nFolder = nNext;
    if (nNext < 0) {
      errno = nError;
      m_bReached = FALSE;
      return;
    }
    nStart = iSep + 1;
  }
  m_pszName = nStart < path.size() ? path.c_str() + nStart : ".";
}

CPathAt::~CPathAt() {
  if (m_nFolder >= 0) ::close(m_nFolder);
}
