/* Numbers of the resources and controls of Quarvel.exe; read by the compiler and by windres. */
#ifndef QUARVEL_RESOURCE_H
#define QUARVEL_RESOURCE_H

#define IDD_ABOUTBOX        100
#define IDS_ABOUTBOX        101
#define IDD_QUARVEL_DIALOG  102
#define IDR_MAINFRAME       128

#define IDC_SELECT_FOLDER   1000
#define IDC_EXT_C           1001
#define IDC_EXT_CPP         1002
#define IDC_EXT_H           1003
#define IDC_EXT_JAVA        1004
#define IDC_EXT_CS          1005
#define IDC_EXT_PY          1006
#define IDC_EXT_ALL         1007
#define IDC_SUBFOLDERS      1008

/* A system-menu command: its low four bits are the system's, so 0x0010 to 0x001F all mean it. */
#define IDM_ABOUTBOX        0x0010

#endif
