/*
 * Turns blob measures and folder sums into bytes and back. Both kinds of cache share one frame:
 * Opening writes the magic, version and key, the entries follow behind their count, and a checksum
 * of everything before it ends the file. Reading goes the other way through OpenBody, which checks
 * that frame before an entry is looked at, and then through a bounded CReader. Languages are
 * stored as places in the table, so a cache only makes sense under a key made for the same table.
 * Each writer and its reader must keep the same fields in the same order and widths.
 */
#include "public/MeasureCache.h"

#include "MeasureCodeVersion.h"

#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace {

const char MAGIC[] = "quarvel blob measures\n";
const char FOLDER_MAGIC[] = "quarvel folder sums\n";
// OpenBody refuses any other number, so a change to the layout of either cache needs a new one
// here, or old bytes would be read by the new layout.
const uint32_t FORMAT_VERSION = 1;
// One measure as WriteMeasureCache appends it and ReadEntry takes it: id, name's language, settle,
// five 8-byte numbers, language found, skip reason, 76 bytes in all. ReadMeasureCache checks its
// count against this size, so it must change with them.
const size_t ENTRY_BYTES = 20 + 4 + 4 + 5 * 8 + 4 + 4;

// FNV-1a, 64 bits: enough to tell a damaged file, which is all it is asked.
uint64_t Checksum(const char* p, size_t n) {
  uint64_t h = 14695981039346656037ULL;
  for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * 1099511628211ULL;
  return h;
}

// Appends the low nBytes bytes of n, at most 8, lowest first whatever the machine's own order: 300
// in 4 bytes becomes 44, 1, 0, 0. Higher bytes are dropped.
void Put(std::string& out, uint64_t n, int nBytes) {
  char ab[8];
  for (int i = 0; i < nBytes; ++i) ab[i] = static_cast<char>((n >> (8 * i)) & 0xff);
  out.append(ab, static_cast<size_t>(nBytes));
}

// The bytes, read in order; each Get fails past the end.
class CReader {
 public:
  CReader(const std::string& bytes, size_t nEnd) : m_bytes(bytes), m_nEnd(nEnd) {}
  BOOL Get(uint64_t& n, int nBytes) {
    // Compared by subtraction, since m_n plus a large size could wrap around; this holds as long
    // as m_n never passes m_nEnd.
    if (m_nEnd - m_n < static_cast<size_t>(nBytes)) return FALSE;
    n = 0;
    // The cast to unsigned char comes first, or a byte above 127 could be sign-extended and set
    // all the bits above it.
    for (int i = 0; i < nBytes; ++i) n |= static_cast<uint64_t>(static_cast<unsigned char>(m_bytes[m_n++])) << (8 * i);
    return TRUE;
  }
  BOOL Take(const char* p, size_t n) {
    if (m_nEnd - m_n < n || std::memcmp(m_bytes.data() + m_n, p, n) != 0) return FALSE;
    m_n += n;
    return TRUE;
  }
  BOOL GetId(CGitId& id) {
    if (m_nEnd - m_n < sizeof id.m_ab) return FALSE;
    std::memcpy(id.m_ab, m_bytes.data() + m_n, sizeof id.m_ab);
    m_n += sizeof id.m_ab;
    return TRUE;
  }
  size_t Left() const { return m_nEnd - m_n; }
  // Checks nothing, unlike the other readers: the caller must keep n within Left().
  void Skip(size_t n) { m_n += n; }

 private:
  const std::string& m_bytes;
  size_t m_nEnd;
  size_t m_n = 0;
};

// A language's place in the table, looked up by a map made once: a search of the table for each
// of two languages a measure took 28 ms of writing the kernel's 76,000 measures.
uint32_t IndexOf(const CLanguage* pLanguage) {
  // The keys are the addresses LanguageAt gives, so the table's entries must stay where they are
  // once this map is made.
  static const std::unordered_map<const CLanguage*, uint32_t> places = [] {
    std::unordered_map<const CLanguage*, uint32_t> made;
    for (int i = 0; i < LanguageCount(); ++i) made.emplace(&LanguageAt(i), static_cast<uint32_t>(i));
    return made;
  }();
  auto found = places.find(pLanguage);
  // UINT32_MAX stands for no language; LanguageOf turns it back into nullptr.
  return found != places.end() ? found->second : UINT32_MAX;
}

BOOL LanguageOf(uint64_t nIndex, const CLanguage*& pLanguage) {
  // UINT32_MAX is a valid "none": nullptr with TRUE. A place beyond the table also gives nullptr,
  // but with FALSE: in a table of 10, place 9 is the last taken and 10 is refused.
  pLanguage = nIndex == UINT32_MAX ? nullptr : nIndex < static_cast<uint64_t>(LanguageCount()) ? &LanguageAt(static_cast<int>(nIndex)) : nullptr;
  return nIndex == UINT32_MAX || pLanguage != nullptr;
}

BOOL ReadEntry(CReader& reader, CKeptMeasure& kept) {
  uint64_t nName, nSettle, nAmount, nBytes, nCode, nComment, nBlank, nLanguage, nSkipped;
  if (!reader.GetId(kept.m_id) || !reader.Get(nName, 4) || !reader.Get(nSettle, 4) || !reader.Get(nAmount, 8) ||
      !reader.Get(nBytes, 8) || !reader.Get(nCode, 8) || !reader.Get(nComment, 8) || !reader.Get(nBlank, 8) ||
      !reader.Get(nLanguage, 4) || !reader.Get(nSkipped, 4)) {
    return FALSE;
  }
  // Ranges are checked before the casts below narrow the numbers to an int and an enum. A Skip
  // value added after binaryData would be refused here until this bound moves.
  if (!LanguageOf(nName, kept.m_pNameLanguage) || !LanguageOf(nLanguage, kept.m_measure.m_pLanguage) ||
      nSkipped > CFileMeasure::binaryData || nSettle > INT32_MAX) {
    return FALSE;
  }
  kept.m_nSettle = static_cast<int>(nSettle);
  kept.m_measure.m_nAmount = static_cast<LONGLONG>(nAmount);
  kept.m_measure.m_nBytes = static_cast<LONGLONG>(nBytes);
  kept.m_measure.m_split = CLineSplit{static_cast<LONGLONG>(nCode), static_cast<LONGLONG>(nComment), static_cast<LONGLONG>(nBlank)};
  kept.m_measure.m_skipped = static_cast<CFileMeasure::Skip>(nSkipped);
  return TRUE;
}

// Six numbers of 8 bytes, 48 in all, in the order GetSums takes them back by index.
void PutSums(std::string& out, const CKindSums& sums) {
  for (LONGLONG n : {sums.m_nFiles, sums.m_nAmount, sums.m_nBytes, sums.m_split.m_nCode, sums.m_split.m_nComment, sums.m_split.m_nBlank}) {
    Put(out, static_cast<uint64_t>(n), 8);
  }
}

BOOL GetSums(CReader& reader, CKindSums& sums) {
  uint64_t an[6];
  for (uint64_t& n : an) {
    if (!reader.Get(n, 8)) return FALSE;
  }
  sums.m_nFiles = static_cast<LONGLONG>(an[0]);
  sums.m_nAmount = static_cast<LONGLONG>(an[1]);
  sums.m_nBytes = static_cast<LONGLONG>(an[2]);
  sums.m_split = CLineSplit{static_cast<LONGLONG>(an[3]), static_cast<LONGLONG>(an[4]), static_cast<LONGLONG>(an[5])};
  return TRUE;
}

// A text as its code units, two bytes each, after their number.
void PutText(std::string& out, const CString& str) {
  Put(out, static_cast<uint64_t>(str.GetLength()), 4);
  for (int i = 0; i < str.GetLength(); ++i) Put(out, static_cast<uint64_t>(str[i]), 2);
}

BOOL GetText(CReader& reader, CString& str) {
  uint64_t nLength, nUnit;
  // Each unit takes two bytes, so a length of 5 with 8 bytes left fails at once (5 > 4), before
  // the text is built.
  if (!reader.Get(nLength, 4) || nLength > reader.Left() / 2) return FALSE;
  str = CString();
  for (uint64_t i = 0; i < nLength; ++i) {
    if (!reader.Get(nUnit, 2)) return FALSE;
    str += static_cast<XCHAR>(nUnit);
  }
  return TRUE;
}

// Without a path, kinds or languages a folder takes 20 + 4 + 4 + 4 = 32 bytes, the least that
// ReadFolderCache reckons with; each kind or language adds 4 + 48.
void PutFolder(std::string& out, const CKeptFolder& folder) {
  out.append(reinterpret_cast<const char*>(folder.m_id.m_ab), sizeof folder.m_id.m_ab);
  PutText(out, folder.m_strPath);
  Put(out, folder.m_sums.ByKind().size(), 4);
  for (const CCountSums::CKindEntry& entry : folder.m_sums.ByKind()) {
    Put(out, static_cast<uint64_t>(entry.m_kind), 4);
    PutSums(out, entry.m_sums);
  }
  Put(out, folder.m_sums.ByLanguage().size(), 4);
  for (const CCountSums::CLanguageEntry& entry : folder.m_sums.ByLanguage()) {
    Put(out, IndexOf(entry.m_pLanguage), 4);
    PutSums(out, entry.m_sums);
  }
}

// Adds to folder.m_sums, so the folder must come in empty. The two counts need no bound of their
// own: nothing is reserved from them, and the first Get past the end stops the loop.
BOOL GetFolder(CReader& reader, CKeptFolder& folder) {
  uint64_t nKinds, nLanguages, nKind, nLanguage;
  CKindSums sums;
  if (!reader.GetId(folder.m_id) || !GetText(reader, folder.m_strPath) || !reader.Get(nKinds, 4)) return FALSE;
  for (uint64_t i = 0; i < nKinds; ++i) {
    if (!reader.Get(nKind, 4) || nKind > INT32_MAX || !GetSums(reader, sums)) return FALSE;
    folder.m_sums.AddKind(static_cast<Kind>(nKind), sums);
  }
  if (!reader.Get(nLanguages, 4)) return FALSE;
  for (uint64_t i = 0; i < nLanguages; ++i) {
    const CLanguage* pLanguage;
    // LanguageOf accepts "none", but a sum by language must have one, so nullptr is refused
    // separately.
    if (!reader.Get(nLanguage, 4) || !LanguageOf(nLanguage, pLanguage) || pLanguage == nullptr || !GetSums(reader, sums)) return FALSE;
    folder.m_sums.AddLanguage(pLanguage, sums);
  }
  return TRUE;
}

// The body of a cache file, the bytes before its checksum: read past its magic, version and key,
// when the checksum holds and they are this file's. reader covers the bytes less their last 8.
BOOL OpenBody(const std::string& bytes, const char* pszMagic, size_t nMagic, const std::string& strKey, CReader& reader) {
  if (bytes.size() < 8) return FALSE;
  size_t nBody = bytes.size() - 8;
  uint64_t nSum = 0, nVersion, nKeyLength;
  // The caller's reader ends before the checksum, so a second one over all the bytes fetches it.
  CReader tail(bytes, bytes.size());
  tail.Skip(nBody);
  if (!tail.Get(nSum, 8) || nSum != Checksum(bytes.data(), nBody)) return FALSE;
  // The key's length is compared before its bytes, so that a stored key which merely begins with
  // strKey does not match.
  return reader.Take(pszMagic, nMagic) && reader.Get(nVersion, 4) && nVersion == FORMAT_VERSION && reader.Get(nKeyLength, 4) &&
         nKeyLength == strKey.size() && reader.Take(strKey.data(), strKey.size());
}

// The cache file's start: magic, version, key.
std::string Opening(const char* pszMagic, const std::string& strKey) {
  // The magic goes in without its terminating zero, which is why the readers pass sizeof less 1.
  std::string out(pszMagic);
  Put(out, FORMAT_VERSION, 4);
  Put(out, strKey.size(), 4);
  out += strKey;
  return out;
}

}  // namespace

std::string MeasureCacheKey(const CCountRequest& request) {
  std::string strKey = MEASURE_CODE_VERSION;
  strKey += request.m_bSplitLines ? " split" : " whole";
  strKey += request.m_bKnownLanguagesOnly ? " known" : " any";
  strKey += request.m_bBinaryToo ? " binary" : " text";
  // One digit for each language in table order, as in " split known text taken:101". Without the
  // known-languages rule the choice stays out of the key, so requests that differ only in it share
  // a cache.
  if (request.m_bKnownLanguagesOnly && request.m_pLanguages != nullptr) {
    strKey += " taken:";
    for (int i = 0; i < LanguageCount(); ++i) strKey += request.m_pLanguages->Takes(&LanguageAt(i)) ? '1' : '0';
  }
  return strKey;
}

std::string WriteMeasureCache(const std::string& strKey, const CAfxVector<CKeptMeasure>& measures) {
  std::string out = Opening(MAGIC, strKey);
  // The 16 are the count and the checksum, 8 bytes each.
  out.reserve(out.size() + 16 + measures.size() * ENTRY_BYTES);
  Put(out, measures.size(), 8);
  for (const CKeptMeasure& kept : measures) {
    const CFileMeasure& m = kept.m_measure;
    out.append(reinterpret_cast<const char*>(kept.m_id.m_ab), sizeof kept.m_id.m_ab);
    Put(out, IndexOf(kept.m_pNameLanguage), 4);
    Put(out, static_cast<uint64_t>(kept.m_nSettle), 4);
    for (LONGLONG n : {m.m_nAmount, m.m_nBytes, m.m_split.m_nCode, m.m_split.m_nComment, m.m_split.m_nBlank}) {
      Put(out, static_cast<uint64_t>(n), 8);
    }
    Put(out, IndexOf(m.m_pLanguage), 4);
    Put(out, static_cast<uint64_t>(m.m_skipped), 4);
  }
  Put(out, Checksum(out.data(), out.size()), 8);
  return out;
}

BOOL ReadMeasureCache(const std::string& bytes, const std::string& strKey, CAfxVector<CKeptMeasure>& measures) {
  // Under 8 bytes the subtraction would wrap, so the reader gets an empty range; OpenBody then
  // refuses the bytes.
  CReader reader(bytes, bytes.size() < 8 ? 0 : bytes.size() - 8);
  uint64_t nCount;
  // The entries must fill the rest exactly: a count of 2 needs 152 bytes, and 160 fails on the
  // remainder. This also bounds the count before the vector is sized by it.
  if (!OpenBody(bytes, MAGIC, sizeof MAGIC - 1, strKey, reader) || !reader.Get(nCount, 8) ||
      nCount != reader.Left() / ENTRY_BYTES || reader.Left() % ENTRY_BYTES != 0) {
    return FALSE;
  }
  CAfxVector<CKeptMeasure> read(static_cast<size_t>(nCount));
  for (CKeptMeasure& kept : read) {
    if (!ReadEntry(reader, kept)) return FALSE;
  }
  // Swapped in only once every entry has been read, so a failure leaves the caller's measures as
  // they were.
  measures.swap(read);
  return TRUE;
}

// A key's text as its code units, two bytes each.
void PutKeyText(std::string& out, const CString& str) {
  for (int i = 0; i < str.GetLength(); ++i) Put(out, static_cast<uint64_t>(str[i]), 2);
  out += '\n';
}

// Begins with the measures' key because a folder's sums are added up from measures: whatever makes
// those stale makes the sums stale too. The flags follow as digits in a fixed order.
std::string FolderCacheKey(const CCountRequest& request) {
  std::string strKey = MeasureCacheKey(request);
  for (BOOL b : {request.m_bSubfolders, request.m_bFollowLinks, request.m_bHiddenToo, request.m_bGitignore,
                 request.m_bVersionControlPassedOver, request.m_bUnchosenPassedOver}) {
    strKey += b ? '1' : '0';
  }
  strKey += '\n';
  PutKeyText(strKey, request.m_kinds.Key());
  PutKeyText(strKey, request.m_pExclusion != nullptr ? request.m_pExclusion->Key() : CString());
  return strKey;
}

std::string WriteFolderCache(const std::string& strKey, const CAfxVector<CKeptFolder>& folders) {
  std::string out = Opening(FOLDER_MAGIC, strKey);
  Put(out, folders.size(), 8);
  for (const CKeptFolder& folder : folders) PutFolder(out, folder);
  Put(out, Checksum(out.data(), out.size()), 8);
  return out;
}

BOOL ReadFolderCache(const std::string& bytes, const std::string& strKey, CAfxVector<CKeptFolder>& folders) {
  CReader reader(bytes, bytes.size() < 8 ? 0 : bytes.size() - 8);
  uint64_t nCount;
  // Each folder takes 32 bytes at least: a bound on the count before anything is made of it.
  if (!OpenBody(bytes, FOLDER_MAGIC, sizeof FOLDER_MAGIC - 1, strKey, reader) || !reader.Get(nCount, 8) ||
      nCount > reader.Left() / 32) {
    return FALSE;
  }
  CAfxVector<CKeptFolder> read(static_cast<size_t>(nCount));
  for (CKeptFolder& folder : read) {
    if (!GetFolder(reader, folder)) return FALSE;
  }
  // Folders vary in size, so the count cannot be checked against the length beforehand; bytes left
  // over show here that the two disagree.
  if (reader.Left() != 0) return FALSE;
  folders.swap(read);
  return TRUE;
}
