/* Numbers and English texts of the framework's own strings that the programs show.
   Read by the C++ compiler and by the resource compiler, so plain C preprocessor only. */
#ifndef AFXRES_H
#define AFXRES_H

#define AFX_IDS_UNNAMED_FILE           0xF006
#define AFX_IDP_OUT_OF_MEMORY          0xF023
#define AFX_IDP_INVALID_ARG            0xF025
#define AFX_IDP_FAILED_TO_LAUNCH_HELP  0xF107
#define AFX_IDP_INTERNAL_FAILURE       0xF108
#define AFX_IDP_COMMAND_FAILURE        0xF109
/* A file error's text is this number plus its cause. */
#define AFX_IDP_FILE_NONE              0xF1A0
#define AFX_IDP_FILE_GENERIC           0xF1A1
#define AFX_IDP_FILE_TOO_MANY_OPEN     0xF1A4

/* Each string's number and English text: the one list that the string table of every Windows
   program (afxstrings.rc) and the built-in table elsewhere (afxstrings_posix.cpp) are made of. */
#define AFX_STRING_LIST(X) \
  X(AFX_IDS_UNNAMED_FILE, "an unnamed file") \
  X(AFX_IDP_OUT_OF_MEMORY, "Out of memory.") \
  X(AFX_IDP_INVALID_ARG, "An invalid argument was encountered.") \
  X(AFX_IDP_FAILED_TO_LAUNCH_HELP, "Failed to launch help.") \
  X(AFX_IDP_INTERNAL_FAILURE, "Internal application error.") \
  X(AFX_IDP_COMMAND_FAILURE, "Command failed.") \
  X(AFX_IDP_FILE_GENERIC, "An unknown error occurred while accessing %1.") \
  X(AFX_IDP_FILE_TOO_MANY_OPEN, "There were too many files open while accessing %1.")

#endif
