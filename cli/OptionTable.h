// A program's options, as one table: how each is written, what value it takes, its lines in
// --help and what taking it does. The parser, --help (and so the man page, which help2man makes
// from it) and the bash completion's words (read back from --help) all come from the table.
#pragma once

#include "afxstr.h"

#include <functional>
#include <vector>

struct COption {
  PCXSTR m_pszLong;   // "subfolders", without its dashes
  XCHAR m_chShort;    // 'r'; 0 for none
  PCXSTR m_pszValue;  // "LIST" for --ext=LIST; nullptr for a flag
  CString m_strHelp;  // its help, "\n" between lines
  // Takes the value (empty for a flag); FALSE for a usage mistake, which the taker has named.
  std::function<BOOL(const CString& strValue)> m_take;
  PCXSTR m_pszAlias = nullptr;  // the same option as other counters spell it: "by-file"; or nullptr
  // The value may be left out ("--history", "--history=RANGE"): then it is taken empty, and the
  // next argument is no value of it.
  BOOL m_bValueOptional = FALSE;
};

class COptionTable {
 public:
  explicit COptionTable(CAfxVector<COption> options) : m_options(std::move(options)) {}

  // Long options take their value as "--ext=c" or "--ext c", short ones as "-j4" or "-j 4", and
  // short options may share one dash ("-rj4"); "--" ends the options, and what is no option goes
  // to takeOperand. A long name may be cut short where only one option starts so, as getopt_long
  // takes it ("--hid"); one that several start is a mistake naming them, and an unknown one is
  // told with the names it comes close to ("did you mean --hidden?"). Stops early once isDone says so (--help). FALSE on a mistake: strError names
  // it, unless a taker named it already.
  BOOL Parse(const CStringVector& args, const std::function<BOOL(const CString&)>& takeOperand, const std::function<BOOL()>& isDone,
             CString& strError) const;

  // The option lines of --help, in the table's order: names at two columns, help from column 22.
  CString Help() const;

 private:
  BOOL TakeLong(const CStringVector& args, size_t& i, CString& strError) const;
  // The option a long name given names, whole or cut short; nullptr, with strError, for none.
  const COption* FindLong(const CString& strName, CString& strError) const;
  // ", did you mean --hidden?" for a name given that no option has; empty when none comes close.
  CString Suggestion(const CString& strName) const;
  BOOL TakeShorts(const CStringVector& args, size_t& i, const std::function<BOOL()>& isDone, CString& strError) const;

  CAfxVector<COption> m_options;
};
