// The header of a dialog template as a program's resources hold it, read from the file without
// running it: what the window system receives before it adds styles of its own.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

struct CDialogTemplateHeader {
  bool bExtended;  // DLGTEMPLATEEX
  DWORD dwStyle;
  DWORD dwExStyle;
  int nControls;
  short x, y, cx, cy;
  LANGID nLanguage;  // of the resource that holds the template
};

std::optional<CDialogTemplateHeader> ReadDialogTemplate(const std::wstring& strExe, int nTemplateId);
