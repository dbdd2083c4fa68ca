#include "Console.h"

#include "afxconsole.h"
#include "afxerror.h"
#include "afxreadtext.h"

#include <atomic>

namespace {

std::atomic<int> g_nStatusLength(0);
LONGLONG g_lWriteError = 0;

AFX_STD_STREAM StdStream(CConsole::Stream stream) { return stream == CConsole::STREAM_OUT ? AFX_STDOUT : AFX_STDERR; }

}  // namespace

BOOL CConsole::Write(Stream stream, const CString& strText) {
  return AfxWriteStdStream(StdStream(stream), strText, &g_lWriteError);
}

CString CConsole::LastWriteFailure() { return ErrorText(g_lWriteError); }

CString CConsole::ErrorText(LONGLONG lError) { return AfxErrorText(lError); }

BOOL CConsole::ReadText(const CString& strSource, CString& strText, LONGLONG* plError) {
  if (strSource == _T("-")) return AfxReadStdInput(strText, plError);
  return AfxReadTextFile(strSource, strText, plError);
}

BOOL CConsole::IsTerminal(Stream stream) { return AfxIsConsole(StdStream(stream)); }

void CConsole::EndOnInterrupt() { AfxEndOnInterrupt(StatusLength); }

int CConsole::StatusLength() { return g_nStatusLength.load(); }
void CConsole::SetStatusLength(int nLength) { g_nStatusLength.store(nLength); }

// Spaces over the old text work on every terminal and console, escape sequences not. The last
// column is left free: writing it makes some terminals wrap at once.
void CConsole::ShowStatus(const CString& strText) {
  int nWidth = AfxConsoleColumns();
  CString strShown = nWidth > 1 && strText.GetLength() > nWidth - 1 ? strText.Left(nWidth - 1) : strText;
  int nOld = StatusLength();
  int nPad = nOld > strShown.GetLength() ? nOld - strShown.GetLength() : 0;
  if (nWidth > 1 && strShown.GetLength() + nPad > nWidth - 1) nPad = nWidth - 1 - strShown.GetLength();
  // Known before it is written: a Ctrl+C while it is written wipes it all.
  SetStatusLength(nOld > strShown.GetLength() ? nOld : strShown.GetLength());
  // A line that cannot be shown is no failure of the count: the text is only a courtesy.
  Write(STREAM_ERR, _T("\r") + strShown + CString(_T(' '), nPad) + _T("\r"));
  SetStatusLength(strShown.GetLength());
}

void CConsole::WipeStatus() {
  int nOld = StatusLength();
  if (nOld == 0) return;
  Write(STREAM_ERR, _T("\r") + CString(_T(' '), nOld) + _T("\r"));
  SetStatusLength(0);
}
