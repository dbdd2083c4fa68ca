#include "CountArgs.h"

#include "Kinds.h"

namespace {

const int MAX_JOBS = 1024;

}  // namespace

CString CountUsage() {
  return CString(_T(
      "Usage: quarvel-count [--ext LIST] [--all] [-r|--subfolders] [--jobs N] [--by-kind] [--json]\n"
      "                     FOLDER\n"
      "       quarvel-count --help | --version\n"
      "Counts the lines of the files in FOLDER as the Quarvel dialog does.\n"
      "  --ext LIST        names ending in these extensions: a comma list of c,cpp,h,java,cs,py\n"
      "  --all             every entry (the *.* box)\n"
      "  -r, --subfolders  walk the subfolders too\n"
      "  -j, --jobs N      measure files on N threads (default: one per processor; 1: one thread)\n"
      "  --by-kind         files and amount for each kind, then the total\n"
      "  --json            the same as one JSON object, instead of the table\n"
      "  --version         the version\n"
      "Prints \"Total Line Count : N\" and exits 0; a failure prints its text on stderr and exits 1;\n"
      "bad usage exits 2.\n"));
}

BOOL CCountArgs::Parse(const std::vector<CString>& args) {
  BOOL bOptionsEnded = FALSE;
  for (size_t i = 0; i < args.size(); ++i) {
    const CString& arg = args[i];
    if (!bOptionsEnded && arg == _T("--")) {
      bOptionsEnded = TRUE;
    } else if (!bOptionsEnded && arg.GetLength() > 1 && arg[0] == _T('-')) {
      if (!TakeOption(args, i)) return FALSE;
      if (m_action != ACTION_COUNT) return TRUE;
    } else if (m_strFolder.IsEmpty() && !arg.IsEmpty()) {
      m_strFolder = arg;
    } else {
      return Fail(_T("unexpected argument: "), arg);
    }
  }
  if (m_strFolder.IsEmpty()) return Fail(_T("no folder given"), CString());
  return TRUE;
}

BOOL CCountArgs::TakeOption(const std::vector<CString>& args, size_t& i) {
  const CString& arg = args[i];
  if (arg == _T("--help") || arg == _T("-h")) {
    m_action = ACTION_HELP;
  } else if (arg == _T("--version")) {
    m_action = ACTION_VERSION;
  } else if (arg == _T("--all")) {
    m_options.m_bAllFiles = TRUE;
  } else if (arg == _T("-r") || arg == _T("--subfolders")) {
    m_options.m_bSubfolders = TRUE;
  } else if (arg == _T("--by-kind")) {
    m_bByKind = TRUE;
  } else if (arg == _T("--json")) {
    m_bJson = TRUE;
  } else if (arg == _T("--ext") || arg == _T("--jobs") || arg == _T("-j")) {
    if (i + 1 >= args.size()) return Fail(_T("a value must follow "), arg);
    ++i;
    return arg == _T("--ext") ? TakeExtensions(args[i]) : TakeJobs(args[i]);
  } else {
    return Fail(_T("unknown option: "), arg);
  }
  return TRUE;
}

BOOL CCountArgs::TakeExtensions(const CString& strList) {
  int start = 0;
  for (;;) {
    int comma = strList.Find(_T(','), start);
    CString name = comma < 0 ? strList.Mid(start) : strList.Mid(start, comma - start);
    Kind kind = KindNamed(name);
    if (kind == KIND_NONE || kind == KIND_ALL) return Fail(_T("not an extension of c,cpp,h,java,cs,py: "), name);
    m_options.*g_kinds[kind].m_pbChosen = TRUE;
    if (comma < 0) return TRUE;
    start = comma + 1;
  }
}

BOOL CCountArgs::TakeJobs(const CString& strCount) {
  int nJobs = 0;
  for (int i = 0; i < strCount.GetLength(); ++i) {
    XCHAR ch = strCount[i];
    if (ch < _T('0') || ch > _T('9') || nJobs > MAX_JOBS) nJobs = MAX_JOBS + 1;
    else nJobs = nJobs * 10 + (ch - _T('0'));
  }
  if (nJobs < 1 || nJobs > MAX_JOBS) return Fail(_T("--jobs takes a number from 1 to 1024: "), strCount);
  m_nJobs = nJobs;
  return TRUE;
}

BOOL CCountArgs::Fail(PCXSTR pszWhy, const CString& strWhat) {
  m_strError = CString(pszWhy) + strWhat;
  return FALSE;
}
