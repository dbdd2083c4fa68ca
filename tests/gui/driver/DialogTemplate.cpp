/*
 * Maps a program as a data file, finds a dialog resource by enumerating its languages, and copies
 * the header fields out of either template layout. The result is empty when the file cannot be
 * loaded or holds no such dialog. The resource pointer is good only while the module is loaded, so
 * the fields are copied before it is freed.
 */
#include "DialogTemplate.h"

namespace {

struct CFoundResource {
  const BYTE* pData = nullptr;
  LANGID nLanguage = 0;
};

// Gets the CFoundResource to fill through lParam; pData stays null if finding or loading fails.
BOOL CALLBACK TakeLanguage(HMODULE hModule, LPCWSTR pszType, LPCWSTR pszName, WORD nLanguage, LONG_PTR lParam) {
  auto* pFound = reinterpret_cast<CFoundResource*>(lParam);
  HRSRC hInfo = ::FindResourceExW(hModule, pszType, pszName, nLanguage);
  HGLOBAL hData = hInfo != nullptr ? ::LoadResource(hModule, hInfo) : nullptr;
  pFound->pData = hData != nullptr ? static_cast<const BYTE*>(::LockResource(hData)) : nullptr;
  pFound->nLanguage = nLanguage;
  return FALSE;  // the first language is the one
}

// Copies bytes instead of casting the pointer, so the offset need not be aligned for T.
template <typename T>
T At(const BYTE* pData, size_t nOffset) {
  T value;
  memcpy(&value, pData + nOffset, sizeof value);
  return value;
}

}  // namespace

std::optional<CDialogTemplateHeader> ReadDialogTemplate(const std::wstring& strExe, int nTemplateId) {
  HMODULE hModule = ::LoadLibraryExW(strExe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (hModule == nullptr) return std::nullopt;
  CFoundResource found;
  ::EnumResourceLanguagesW(hModule, MAKEINTRESOURCEW(5) /* RT_DIALOG */, MAKEINTRESOURCEW(nTemplateId), TakeLanguage,
                           reinterpret_cast<LONG_PTR>(&found));
  std::optional<CDialogTemplateHeader> header;
  if (found.pData != nullptr) {
    const BYTE* p = found.pData;
    // A plain template begins with its style, so these two words together mark the extended form.
    const bool bExtended = At<WORD>(p, 0) == 1 && At<WORD>(p, 2) == 0xFFFF;
    // DLGTEMPLATEEX: version, signature, help id, extended style, style, then as DLGTEMPLATE
    // from its count on. DLGTEMPLATE: style, extended style, count, x, y, cx, cy.
    const size_t nBase = bExtended ? 8 : 0;
    // The two styles swap order between the layouts. From the count on only the base differs: the
    // count is at offset 8 in a plain template and at 16 in an extended one.
    header = CDialogTemplateHeader{bExtended,
                                   At<DWORD>(p, bExtended ? 12 : 0),
                                   At<DWORD>(p, bExtended ? 8 : 4),
                                   At<WORD>(p, nBase + 8),
                                   At<short>(p, nBase + 10),
                                   At<short>(p, nBase + 12),
                                   At<short>(p, nBase + 14),
                                   At<short>(p, nBase + 16),
                                   found.nLanguage};
  }
  ::FreeLibrary(hModule);
  return header;
}
