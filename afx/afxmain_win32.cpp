/*
 * Hands the wide arguments to ConsoleMain as CStrings, leaving out argv[0].
 */
#include "afxmain.h"

int wmain(int argc, wchar_t** argv) { return ConsoleMain(CStringVector(argv + 1, argv + argc)); }
