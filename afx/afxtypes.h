// The Win32 scalar types the class layer speaks in, on both platforms.
#pragma once

#ifdef _WIN32
#include <windows.h>
typedef wchar_t XCHAR;
#define __T(x) L##x
#else
#include <cstdint>
typedef int BOOL;
typedef unsigned int UINT;
typedef uint32_t DWORD;
typedef int64_t LONGLONG;
typedef char16_t XCHAR;
#define TRUE 1
#define FALSE 0
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_REPARSE_POINT 0x00000400
#define MAX_PATH 260
#define __T(x) u##x
#endif

// Two levels, so that a macro that expands to a narrow literal becomes a wide one.
#define _T(x) __T(x)

typedef const XCHAR* PCXSTR;
typedef XCHAR* PXSTR;

// The separator this platform's paths use, and the one the walk writes into patterns.
#ifdef _WIN32
#define AFX_PATH_SEP _T('\\')
#else
#define AFX_PATH_SEP _T('/')
#endif
