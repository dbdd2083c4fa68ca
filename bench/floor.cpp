// The floor of the benchmark: lists a tree as quarvel-count does (readdir, the entry's type, links to
// folders followed) and reads every matching file once through one reused buffer, counting nothing.
// No real counter can take less time than this on the same files.
//
//   floor [--ext LIST | --all] [--jobs N] FOLDER      prints "files N bytes N"
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

const size_t BUFFER_SIZE = 64 * 1024;  // the counter's own read size
const size_t BATCH_SIZE = 64;           // paths handed to a reader at once
const size_t MAX_BATCHES = 256;         // in flight, so memory stays flat

struct SFloorOptions {
  std::vector<std::string> suffixes;  // empty: every entry
  int jobs = 1;
  std::string folder;
};

bool Matches(const SFloorOptions& options, const char* name) {
  if (options.suffixes.empty()) return true;
  size_t length = std::strlen(name);
  for (const std::string& suffix : options.suffixes) {
    if (length >= suffix.size() && std::memcmp(name + length - suffix.size(), suffix.data(), suffix.size()) == 0)
      return true;
  }
  return false;
}

bool IsFolder(int dirFd, const dirent* entry) {
  if (entry->d_type == DT_DIR) return true;
  if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) return false;
  struct stat st;
  return fstatat(dirFd, entry->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
}

// Reads one file to its end; what the counter must do at least.
long long ReadWhole(const std::string& path, unsigned char* buffer) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return -1;
  long long total = 0;
  for (ssize_t n; (n = read(fd, buffer, BUFFER_SIZE)) > 0;) total += n;
  close(fd);
  return total;
}

class CTally {
 public:
  void Add(long long bytes) {
    if (bytes < 0) return;
    m_nFiles.fetch_add(1, std::memory_order_relaxed);
    m_nBytes.fetch_add(bytes, std::memory_order_relaxed);
  }
  void Print() const { std::printf("files %lld bytes %lld\n", m_nFiles.load(), m_nBytes.load()); }

 private:
  std::atomic<long long> m_nFiles{0};
  std::atomic<long long> m_nBytes{0};
};

// Paths from the lister to the readers, in batches, bounded.
class CBatchQueue {
 public:
  void Push(std::vector<std::string>&& batch) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_notFull.wait(lock, [this] { return m_batches.size() < MAX_BATCHES; });
    m_batches.push_back(std::move(batch));
    m_notEmpty.notify_one();
  }
  bool Pop(std::vector<std::string>& batch) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_notEmpty.wait(lock, [this] { return !m_batches.empty() || m_bClosed; });
    if (m_batches.empty()) return false;
    batch = std::move(m_batches.front());
    m_batches.pop_front();
    m_notFull.notify_one();
    return true;
  }
  void Close() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bClosed = true;
    m_notEmpty.notify_all();
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_notEmpty, m_notFull;
  std::deque<std::vector<std::string>> m_batches;
  bool m_bClosed = false;
};

class CWalker {
 public:
  CWalker(const SFloorOptions& options, CTally& tally, CBatchQueue* queue)
      : m_options(options), m_tally(tally), m_pQueue(queue), m_pBuffer(new unsigned char[BUFFER_SIZE]) {}

  void Walk(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = readdir(dir)) {
      const char* name = entry->d_name;
      bool dots = std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
      std::string path = folder + "/" + name;
      bool folderEntry = !dots && IsFolder(dirfd(dir), entry);
      if (!dots && !folderEntry && Matches(m_options, name)) Take(path);
      if (folderEntry) Walk(path);
    }
    closedir(dir);
  }

  // The last, partial batch goes one path at a time, so that a handful of big files is read on as
  // many threads as there are files.
  void Finish() {
    if (m_pQueue == nullptr) return;
    for (std::string& path : m_batch) m_pQueue->Push(std::vector<std::string>{std::move(path)});
    m_batch.clear();
  }

 private:
  void Take(const std::string& path) {
    if (m_pQueue == nullptr) {
      m_tally.Add(ReadWhole(path, m_pBuffer.get()));
      return;
    }
    m_batch.push_back(path);
    if (m_batch.size() == BATCH_SIZE) {
      m_pQueue->Push(std::move(m_batch));
      m_batch.clear();
    }
  }

  const SFloorOptions& m_options;
  CTally& m_tally;
  CBatchQueue* m_pQueue;
  std::unique_ptr<unsigned char[]> m_pBuffer;
  std::vector<std::string> m_batch;
};

void ReadBatches(CBatchQueue& queue, CTally& tally) {
  std::unique_ptr<unsigned char[]> buffer(new unsigned char[BUFFER_SIZE]);
  std::vector<std::string> batch;
  while (queue.Pop(batch)) {
    for (const std::string& path : batch) tally.Add(ReadWhole(path, buffer.get()));
  }
}

bool ParseArgs(int argc, char** argv, SFloorOptions& options) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--all") {
      options.suffixes.clear();
    } else if (arg == "--ext" && i + 1 < argc) {
      std::string list = argv[++i];
      for (size_t start = 0, comma; start <= list.size(); start = comma + 1) {
        comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        options.suffixes.push_back("." + list.substr(start, comma - start));
      }
    } else if (arg == "--jobs" && i + 1 < argc) {
      options.jobs = std::atoi(argv[++i]);
    } else if (options.folder.empty()) {
      options.folder = arg;
    } else {
      return false;
    }
  }
  return !options.folder.empty() && options.jobs >= 1;
}

}  // namespace

int main(int argc, char** argv) {
  SFloorOptions options;
  if (!ParseArgs(argc, argv, options)) {
    std::fprintf(stderr, "usage: floor [--ext LIST | --all] [--jobs N] FOLDER\n");
    return 2;
  }
  CTally tally;
  if (options.jobs == 1) {
    CWalker(options, tally, nullptr).Walk(options.folder);
  } else {
    CBatchQueue queue;
    std::vector<std::thread> readers;
    for (int i = 0; i < options.jobs; ++i) readers.emplace_back(ReadBatches, std::ref(queue), std::ref(tally));
    CWalker walker(options, tally, &queue);
    walker.Walk(options.folder);
    walker.Finish();
    queue.Close();
    for (std::thread& reader : readers) reader.join();
  }
  tally.Print();
  return 0;
}
