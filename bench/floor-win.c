/* The Windows floor of the benchmark, run under the same Wine as quarvel-count.exe: the fewest calls a
 * Win32 line counter of a tree makes, on one thread. Folders are listed with FindFirstFileExW (basic
 * information, large fetch) and descended; each matching file is opened with CreateFileW without
 * sharing, kept only if GetFileType says it is on a disk, read 64 KiB at a time, and its line feeds are
 * counted. No volume query. Folders that are reparse points are not entered (the benchmark's inputs
 * hold no links), so no cycle guard is needed.
 *
 *   floor-win [--ext LIST | --all] FOLDER      prints "files N bytes N linefeeds N"
 */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

#include "linefeeds.h"

enum { BUFFER_SIZE = 64 * 1024, MAX_PATH_UNITS = 32768, MAX_SUFFIXES = 16 };

static wchar_t g_suffixes[MAX_SUFFIXES][16];
static size_t g_suffixLengths[MAX_SUFFIXES];
static int g_nSuffixes; /* 0: every entry */
static LineFeedCounter g_countLineFeeds;
static unsigned char g_buffer[BUFFER_SIZE];
static wchar_t g_path[MAX_PATH_UNITS];
static long long g_files, g_bytes, g_lineFeeds;

static int Matches(const wchar_t* name) {
  if (g_nSuffixes == 0) return 1;
  size_t length = wcslen(name);
  for (int i = 0; i < g_nSuffixes; ++i) {
    if (length >= g_suffixLengths[i] && wcscmp(name + length - g_suffixLengths[i], g_suffixes[i]) == 0) return 1;
  }
  return 0;
}

static void CountFile(const wchar_t* path) {
  HANDLE file = CreateFileW(path, GENERIC_READ, 0, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE) return;
  if (GetFileType(file) == FILE_TYPE_DISK) {
    long long bytes = 0, lineFeeds = 0;
    DWORD n;
    while (ReadFile(file, g_buffer, BUFFER_SIZE, &n, NULL) && n > 0) {
      bytes += n;
      lineFeeds += (long long)g_countLineFeeds(g_buffer, n);
    }
    ++g_files;
    g_bytes += bytes;
    g_lineFeeds += lineFeeds;
  }
  CloseHandle(file);
}

/* Walks the folder whose path fills g_path up to length, one path buffer for the whole walk. */
static void Walk(size_t length) {
  if (length + 2 >= MAX_PATH_UNITS) return;
  wcscpy(g_path + length, L"\\*");
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileExW(g_path, FindExInfoBasic, &data, FindExSearchNameMatch, NULL,
                                 FIND_FIRST_EX_LARGE_FETCH);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const wchar_t* name = data.cFileName;
    if (name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'))) continue;
    size_t nameLength = wcslen(name);
    if (length + 1 + nameLength >= MAX_PATH_UNITS) continue;
    g_path[length] = L'\\';
    wcscpy(g_path + length + 1, name);
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      if (!(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) Walk(length + 1 + nameLength);
    } else if (Matches(name)) {
      CountFile(g_path);
    }
  } while (FindNextFileW(find, &data));
  FindClose(find);
}

static void AddSuffixes(const wchar_t* list) {
  while (*list != L'\0' && g_nSuffixes < MAX_SUFFIXES) {
    const wchar_t* comma = wcschr(list, L',');
    size_t length = comma != NULL ? (size_t)(comma - list) : wcslen(list);
    if (length + 2 > 16) length = 14;
    g_suffixes[g_nSuffixes][0] = L'.';
    wmemcpy(g_suffixes[g_nSuffixes] + 1, list, length);
    g_suffixes[g_nSuffixes][length + 1] = L'\0';
    g_suffixLengths[g_nSuffixes++] = length + 1;
    list += length + (comma != NULL);
  }
}

int wmain(int argc, wchar_t** argv) {
  const wchar_t* start = NULL;
  int usage = 0;
  for (int i = 1; i < argc; ++i) {
    if (wcscmp(argv[i], L"--all") == 0) {
      g_nSuffixes = 0;
    } else if (wcscmp(argv[i], L"--ext") == 0 && i + 1 < argc) {
      AddSuffixes(argv[++i]);
    } else if (start == NULL) {
      start = argv[i];
    } else {
      usage = 1;
    }
  }
  if (start == NULL || usage || wcslen(start) >= MAX_PATH_UNITS / 2) {
    fprintf(stderr, "usage: floor-win [--ext LIST | --all] FOLDER\n");
    return 2;
  }
  g_countLineFeeds = ChooseLineFeedCounter();
  size_t length = wcslen(start);
  wcscpy(g_path, start);
  while (length > 0 && (g_path[length - 1] == L'\\' || g_path[length - 1] == L'/')) g_path[--length] = L'\0';
  Walk(length);
  printf("files %lld bytes %lld linefeeds %lld\n", g_files, g_bytes, g_lineFeeds);
  return 0;
}
