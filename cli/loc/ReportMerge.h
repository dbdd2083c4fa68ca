// --merge: earlier JSON reports of quarvel-loc summed into one, as if their trees had been counted
// together; the way to count many repositories on many machines and add them up.
#pragma once

#include "LocReport.h"

// Adds one report's languages (and with bFiles its files, which it must hold) to the rows; FALSE,
// with strError, for a text that is no such report.
BOOL MergeReport(const CString& strText, BOOL bFiles, LanguageRows& languages, FileRows& files, CString& strError);
