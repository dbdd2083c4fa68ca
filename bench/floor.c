/* The native floor of the benchmark: what a line counter of this tree has to do at least, done plainly.
 * Folders are walked with openat/fdopendir/readdir, an entry's type comes from the listing (a stat
 * only where the file system leaves it unknown, or for a link), each file is opened relative to its
 * folder, read 64 KiB at a time, and its line feeds are counted.
 *
 * With --jobs N, N threads take folders from one stack, so several folders are listed at once; a
 * thread that finds others idle hands them half of the files it has still to read. The table of
 * handles is grown to what they may hold before they start. Links to folders are not entered (the
 * benchmark's inputs hold no links), so no cycle guard is needed.
 *
 * With --own-tables, each thread takes a table of handles of its own as it starts (unshare
 * CLONE_FILES), so that its opens and closes do not wait on the process's one table's lock. A handle
 * then means nothing in another thread: a thread opens each folder it lists or reads files of by the
 * folder's path, and closes it itself.
 *
 * With --willneed, a thread opens the files it is to read 16 at a time and asks the kernel to read
 * each one ahead (posix_fadvise WILLNEED) before it reads the first: on a cold cache that keeps
 * many reads in flight. It is the cold floor, with --jobs 128.
 *
 *   floor [--ext LIST | --all] [--jobs N] [--own-tables] [--willneed] [--no-avx2] FOLDER
 *                                                      prints "files N bytes N linefeeds N"
 */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "linefeeds.h"

enum { BUFFER_SIZE = 64 * 1024, MAX_SUFFIXES = 16, BATCH = 16 };

static const char* g_suffixes[MAX_SUFFIXES];
static size_t g_suffixLengths[MAX_SUFFIXES];
static int g_nSuffixes;  /* 0: every entry */
static LineFeedCounter g_countLineFeeds;
static int g_willNeed;  /* open a batch of files, hint each, then read them */
static int g_ownTables;  /* each thread opens and closes in a table of handles of its own */

static atomic_llong g_files, g_bytes, g_lineFeeds;

static void Die(const char* what) {
  perror(what);
  exit(1);
}

static void* Allocate(size_t size) {
  void* p = malloc(size);
  if (p == NULL) Die("malloc");
  return p;
}

/* Room in the table of handles for what the threads may hold, made before they start: grown while
 * they run, each doubling of the table waits until every thread has left the kernel. */
static void MakeRoomForHandles(int n) {
  int fd = open("/", O_PATH | O_CLOEXEC);
  if (fd < 0) return;
  int high = fcntl(fd, F_DUPFD_CLOEXEC, fd + n);
  if (high >= 0) close(high);
  close(fd);
}

/* ---- a listed folder, kept open while files or subfolders in it wait to be read ---- */

typedef struct {
  DIR* dir;  /* NULL once its lister has closed it (own tables) */
  int fd;
  char* path;
  atomic_int refs;
} Folder;

static void Release(Folder* folder) {
  if (folder != NULL && atomic_fetch_sub(&folder->refs, 1) == 1) {
    if (folder->dir != NULL) closedir(folder->dir);
    free(folder->path);
    free(folder);
  }
}

/* ---- the work: a folder to list, or some files of a listed folder to read ---- */

typedef struct Item {
  struct Item* next;
  Folder* parent;    /* NULL: the name is the starting folder's path */
  int isFolder;
  size_t count;      /* names, NUL-separated, in names */
  char* names;
} Item;

static struct {
  pthread_mutex_t mutex;
  pthread_cond_t wake;
  pthread_cond_t allIdle;  /* for the start, which waits until every thread is ready to take work */
  Item* top;
  int busy;          /* threads working on an item; none busy and nothing on the stack: done */
  atomic_int idle;   /* threads waiting for work, read without the lock by threads that could share */
  int threads;
} g_stack = {PTHREAD_MUTEX_INITIALIZER, PTHREAD_COND_INITIALIZER, PTHREAD_COND_INITIALIZER, NULL, 0, 0, 1};

static void Push(Item* item) {
  pthread_mutex_lock(&g_stack.mutex);
  item->next = g_stack.top;
  g_stack.top = item;
  pthread_cond_signal(&g_stack.wake);
  pthread_mutex_unlock(&g_stack.mutex);
}

static Item* NewItem(Folder* parent, int isFolder, size_t count, const char* names, size_t size) {
  Item* item = Allocate(sizeof *item);
  item->parent = parent;
  item->isFolder = isFolder;
  item->count = count;
  item->names = Allocate(size);
  memcpy(item->names, names, size);
  if (parent != NULL) atomic_fetch_add(&parent->refs, 1);
  return item;
}

static void FreeItem(Item* item) {
  Release(item->parent);
  free(item->names);
  free(item);
}

/* ---- reading ---- */

static int Matches(const char* name) {
  if (g_nSuffixes == 0) return 1;
  size_t length = strlen(name);
  for (int i = 0; i < g_nSuffixes; ++i) {
    if (length >= g_suffixLengths[i] && memcmp(name + length - g_suffixLengths[i], g_suffixes[i], g_suffixLengths[i]) == 0)
      return 1;
  }
  return 0;
}

static int OpenFile(int folderFd, const char* name) {
  return openat(folderFd, name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}

static void ReadOpenFile(int fd, unsigned char* buffer) {
  long long bytes = 0, lineFeeds = 0;
  ssize_t n;
  while ((n = read(fd, buffer, BUFFER_SIZE)) > 0) {
    bytes += n;
    lineFeeds += (long long)g_countLineFeeds(buffer, (size_t)n);
  }
  close(fd);
  atomic_fetch_add_explicit(&g_files, 1, memory_order_relaxed);
  atomic_fetch_add_explicit(&g_bytes, bytes, memory_order_relaxed);
  atomic_fetch_add_explicit(&g_lineFeeds, lineFeeds, memory_order_relaxed);
}

/* Up to BATCH names from names: opened and hinted, then read; returns the names taken. */
static size_t CountFiles(int folderFd, char** names, size_t count, unsigned char* buffer) {
  size_t batch = g_willNeed ? (count < BATCH ? count : BATCH) : 1;
  int fds[BATCH];
  for (size_t i = 0; i < batch; ++i) {
    fds[i] = OpenFile(folderFd, *names);
    if (fds[i] >= 0 && g_willNeed) posix_fadvise(fds[i], 0, 0, POSIX_FADV_WILLNEED);
    *names += strlen(*names) + 1;
  }
  for (size_t i = 0; i < batch; ++i) {
    if (fds[i] >= 0) ReadOpenFile(fds[i], buffer);
  }
  return batch;
}

/* Reads count NUL-separated names. Before each file, every thread that waits for work is handed
 * the second half of what is left, so that a folder of a few big files is read on several threads. */
static void ReadFiles(Folder* folder, int folderFd, char* names, size_t count, unsigned char* buffer) {
  while (count > 0) {
    for (int idle = atomic_load_explicit(&g_stack.idle, memory_order_relaxed); idle > 0 && count >= 2; --idle) {
      char* rest = names;
      for (size_t i = 0; i < count / 2; ++i) rest += strlen(rest) + 1;
      char* end = rest;
      for (size_t i = count / 2; i < count; ++i) end += strlen(end) + 1;
      Push(NewItem(folder, 0, count - count / 2, rest, (size_t)(end - rest)));
      count /= 2;
    }
    count -= CountFiles(folderFd, &names, count, buffer);
  }
}

/* The entry's type from the listing; a stat only where the listing leaves it open. A link to a
 * folder is not entered. */
static int TypeOf(int folderFd, const struct dirent* entry) {
  if (entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK) return entry->d_type;
  struct stat st;
  if (fstatat(folderFd, entry->d_name, &st, 0) != 0) return DT_UNKNOWN;
  if (S_ISREG(st.st_mode)) return DT_REG;
  return S_ISDIR(st.st_mode) && entry->d_type == DT_UNKNOWN ? DT_DIR : DT_UNKNOWN;
}

static void ListFolder(Item* item, unsigned char* buffer) {
  char* path;
  if (item->parent == NULL) {
    path = strdup(item->names);
  } else if (asprintf(&path, "%s/%s", item->parent->path, item->names) < 0) {
    path = NULL;
  }
  if (path == NULL) Die("malloc");
  int fd = g_ownTables ? open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                       : openat(item->parent != NULL ? item->parent->fd : AT_FDCWD, item->names,
                                O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    free(path);
    return;
  }
  Folder* folder = Allocate(sizeof *folder);
  folder->dir = fdopendir(fd);
  if (folder->dir == NULL) Die("fdopendir");
  folder->fd = fd;
  folder->path = path;
  atomic_init(&folder->refs, 1);

  size_t size = 0, capacity = 4096, count = 0;
  char* names = Allocate(capacity);
  const struct dirent* entry;
  while ((entry = readdir(folder->dir)) != NULL) {
    const char* name = entry->d_name;
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
    int type = TypeOf(fd, entry);
    if (type == DT_DIR) {
      Push(NewItem(folder, 1, 1, name, strlen(name) + 1));
    } else if (type == DT_REG && Matches(name)) {
      size_t length = strlen(name) + 1;
      if (size + length > capacity) {
        capacity *= 2;
        names = realloc(names, capacity);
        if (names == NULL) Die("realloc");
      }
      memcpy(names + size, name, length);
      size += length;
      ++count;
    }
  }
  ReadFiles(folder, fd, names, count, buffer);
  free(names);
  if (g_ownTables) {
    closedir(folder->dir);
    folder->dir = NULL;
  }
  Release(folder);
}

/* Files of a folder another thread listed: through its handle, or with own tables through one of
 * the thread's own. */
static void ReadSharedFiles(Item* item, unsigned char* buffer) {
  if (!g_ownTables) {
    ReadFiles(item->parent, item->parent->fd, item->names, item->count, buffer);
    return;
  }
  int fd = open(item->parent->path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ReadFiles(item->parent, fd, item->names, item->count, buffer);
  close(fd);
}

static void* Work(void* unused) {
  (void)unused;
  if (g_ownTables && unshare(CLONE_FILES) != 0) Die("unshare");
  unsigned char* buffer = Allocate(BUFFER_SIZE);
  for (;;) {
    pthread_mutex_lock(&g_stack.mutex);
    while (g_stack.top == NULL && g_stack.busy > 0) {
      if (atomic_fetch_add(&g_stack.idle, 1) + 1 == g_stack.threads) pthread_cond_signal(&g_stack.allIdle);
      pthread_cond_wait(&g_stack.wake, &g_stack.mutex);
      atomic_fetch_sub(&g_stack.idle, 1);
    }
    Item* item = g_stack.top;
    if (item == NULL) {
      pthread_cond_broadcast(&g_stack.wake);
      pthread_mutex_unlock(&g_stack.mutex);
      break;
    }
    g_stack.top = item->next;
    ++g_stack.busy;
    pthread_mutex_unlock(&g_stack.mutex);

    if (item->isFolder)
      ListFolder(item, buffer);
    else
      ReadSharedFiles(item, buffer);
    FreeItem(item);

    pthread_mutex_lock(&g_stack.mutex);
    if (--g_stack.busy == 0 && g_stack.top == NULL) pthread_cond_broadcast(&g_stack.wake);
    pthread_mutex_unlock(&g_stack.mutex);
  }
  free(buffer);
  return NULL;
}

static void AddSuffixes(char* list) {
  for (char* ext = strtok(list, ","); ext != NULL; ext = strtok(NULL, ",")) {
    if (g_nSuffixes == MAX_SUFFIXES) return;
    char* suffix = Allocate(strlen(ext) + 2);
    sprintf(suffix, ".%s", ext);
    g_suffixes[g_nSuffixes] = suffix;
    g_suffixLengths[g_nSuffixes++] = strlen(suffix);
  }
}

int main(int argc, char** argv) {
  int jobs = 1, avx2 = 1;
  const char* start = NULL;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--all") == 0) {
      g_nSuffixes = 0;
    } else if (strcmp(argv[i], "--ext") == 0 && i + 1 < argc) {
      AddSuffixes(argv[++i]);
    } else if (strcmp(argv[i], "--jobs") == 0 && i + 1 < argc) {
      jobs = atoi(argv[++i]);
    } else if (strcmp(argv[i], "--own-tables") == 0) {
      g_ownTables = 1;
    } else if (strcmp(argv[i], "--willneed") == 0) {
      g_willNeed = 1;
    } else if (strcmp(argv[i], "--no-avx2") == 0) {
      avx2 = 0;
    } else if (start == NULL) {
      start = argv[i];
    } else {
      start = NULL;
      break;
    }
  }
  if (start == NULL || jobs < 1) {
    fprintf(stderr, "usage: floor [--ext LIST | --all] [--jobs N] [--own-tables] [--willneed] [--no-avx2] FOLDER\n");
    return 2;
  }
  g_countLineFeeds = avx2 ? ChooseLineFeedCounter() : CountLineFeedsPlain;

  Item* first = NewItem(NULL, 1, 1, start, strlen(start) + 1);
  if (jobs == 1) {
    Push(first);
    Work(NULL);
  } else {
    /* The start counts as busy until every thread waits, so that the first folder's files are
     * shared among all threads from the first file on, as they are in a count whose threads run. */
    g_stack.threads = jobs;
    g_stack.busy = 1;
    MakeRoomForHandles(jobs * (BATCH + 1) + 256);
    pthread_t* threads = Allocate(sizeof *threads * (size_t)jobs);
    for (int i = 0; i < jobs; ++i) {
      if (pthread_create(&threads[i], NULL, Work, NULL) != 0) Die("pthread_create");
    }
    pthread_mutex_lock(&g_stack.mutex);
    while (atomic_load(&g_stack.idle) < jobs) pthread_cond_wait(&g_stack.allIdle, &g_stack.mutex);
    --g_stack.busy;
    pthread_mutex_unlock(&g_stack.mutex);
    Push(first);
    for (int i = 0; i < jobs; ++i) pthread_join(threads[i], NULL);
    free(threads);
  }
  printf("files %lld bytes %lld linefeeds %lld\n", (long long)g_files, (long long)g_bytes, (long long)g_lineFeeds);
  return 0;
}
