/* Numbers and English texts of the framework's own strings that the program shows.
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

#define AFX_TEXT_UNNAMED_FILE          "an unnamed file"
#define AFX_TEXT_OUT_OF_MEMORY         "Out of memory."
#define AFX_TEXT_INVALID_ARG           "An invalid argument was encountered."
#define AFX_TEXT_FAILED_TO_LAUNCH_HELP "Failed to launch help."
#define AFX_TEXT_INTERNAL_FAILURE      "Internal application error."
#define AFX_TEXT_COMMAND_FAILURE       "Command failed."
#define AFX_TEXT_FILE_GENERIC          "An unknown error occurred while accessing %1."
#define AFX_TEXT_FILE_TOO_MANY_OPEN    "There were too many files open while accessing %1."

/* The strings as one list, for the string table of each program and for the built-in table. */
#define AFX_STRING_LIST(X) \
  X(AFX_IDS_UNNAMED_FILE, AFX_TEXT_UNNAMED_FILE) \
  X(AFX_IDP_OUT_OF_MEMORY, AFX_TEXT_OUT_OF_MEMORY) \
  X(AFX_IDP_INVALID_ARG, AFX_TEXT_INVALID_ARG) \
  X(AFX_IDP_FAILED_TO_LAUNCH_HELP, AFX_TEXT_FAILED_TO_LAUNCH_HELP) \
  X(AFX_IDP_INTERNAL_FAILURE, AFX_TEXT_INTERNAL_FAILURE) \
  X(AFX_IDP_COMMAND_FAILURE, AFX_TEXT_COMMAND_FAILURE) \
  X(AFX_IDP_FILE_GENERIC, AFX_TEXT_FILE_GENERIC) \
  X(AFX_IDP_FILE_TOO_MANY_OPEN, AFX_TEXT_FILE_TOO_MANY_OPEN)

#endif
