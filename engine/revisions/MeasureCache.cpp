#include "public/MeasureCache.h"

#include "MeasureCodeVersion.h"

#include <cstdint>
#include <cstring>

namespace {

const char MAGIC[] = "quarvel blob measures\n";
const uint32_t FORMAT_VERSION = 1;
const size_t ENTRY_BYTES = 20 + 4 + 4 + 5 * 8 + 4 + 4;

// FNV-1a, 64 bits: enough to tell a damaged file, which is all it is asked.
uint64_t Checksum(const char* p, size_t n) {
  uint64_t h = 14695981039346656037ULL;
  for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * 1099511628211ULL;
  return h;
}

void Put(std::string& out, uint64_t n, int nBytes) {
  for (int i = 0; i < nBytes; ++i) out += static_cast<char>((n >> (8 * i)) & 0xff);
}

// The bytes, read in order; each Get fails past the end.
class CReader {
 public:
  CReader(const std::string& bytes, size_t nEnd) : m_bytes(bytes), m_nEnd(nEnd) {}
  BOOL Get(uint64_t& n, int nBytes) {
    if (m_nEnd - m_n < static_cast<size_t>(nBytes)) return FALSE;
    n = 0;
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

 private:
  const std::string& m_bytes;
  size_t m_nEnd;
  size_t m_n = 0;
};

uint32_t IndexOf(const CLanguage* pLanguage) {
  if (pLanguage == nullptr) return UINT32_MAX;
  for (int i = 0; i < LanguageCount(); ++i) {
    if (&LanguageAt(i) == pLanguage) return static_cast<uint32_t>(i);
  }
  return UINT32_MAX;
}

BOOL LanguageOf(uint64_t nIndex, const CLanguage*& pLanguage) {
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

}  // namespace

std::string MeasureCacheKey(const CCountRequest& request) {
  std::string strKey = MEASURE_CODE_VERSION;
  strKey += request.m_bSplitLines ? " split" : " whole";
  strKey += request.m_bKnownLanguagesOnly ? " known" : " any";
  strKey += request.m_bBinaryToo ? " binary" : " text";
  if (request.m_bKnownLanguagesOnly && request.m_pLanguages != nullptr) {
    strKey += " taken:";
    for (int i = 0; i < LanguageCount(); ++i) strKey += request.m_pLanguages->Takes(&LanguageAt(i)) ? '1' : '0';
  }
  return strKey;
}

std::string WriteMeasureCache(const std::string& strKey, const CAfxVector<CKeptMeasure>& measures) {
  std::string out(MAGIC);
  Put(out, FORMAT_VERSION, 4);
  Put(out, strKey.size(), 4);
  out += strKey;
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
  if (bytes.size() < 8) return FALSE;
  size_t nBody = bytes.size() - 8;
  uint64_t nSum = 0, nVersion, nKeyLength, nCount;
  std::string strTail = bytes.substr(nBody);
  CReader tail(strTail, strTail.size());
  if (!tail.Get(nSum, 8) || nSum != Checksum(bytes.data(), nBody)) return FALSE;
  CReader reader(bytes, nBody);
  if (!reader.Take(MAGIC, sizeof MAGIC - 1) || !reader.Get(nVersion, 4) || nVersion != FORMAT_VERSION ||
      !reader.Get(nKeyLength, 4) || nKeyLength != strKey.size() || !reader.Take(strKey.data(), strKey.size()) ||
      !reader.Get(nCount, 8) || nCount != reader.Left() / ENTRY_BYTES || reader.Left() % ENTRY_BYTES != 0) {
    return FALSE;
  }
  CAfxVector<CKeptMeasure> read(static_cast<size_t>(nCount));
  for (CKeptMeasure& kept : read) {
    if (!ReadEntry(reader, kept)) return FALSE;
  }
  measures.swap(read);
  return TRUE;
}
