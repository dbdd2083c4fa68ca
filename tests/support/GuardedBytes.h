// Bytes put so that they end where a page ends, the page after them unreadable: a search that
// reads one byte past what it is given faults at once, wherever the heap would have put them.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <cstring>
#include <stdexcept>

class CGuardedBytes {
 public:
  // Room for up to nMost bytes before the guard page.
  explicit CGuardedBytes(size_t nMost) {
    size_t nPage = PageSize();
    m_nRoom = (nMost + nPage - 1) / nPage * nPage;
    m_nSize = m_nRoom + nPage;
#ifdef _WIN32
    m_pBase = static_cast<unsigned char*>(::VirtualAlloc(nullptr, m_nSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    DWORD nOld = 0;
    if (m_pBase == nullptr || !::VirtualProtect(m_pBase + m_nRoom, nPage, PAGE_NOACCESS, &nOld)) {
      throw std::runtime_error("VirtualAlloc");
    }
#else
    void* p = ::mmap(nullptr, m_nSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::runtime_error("mmap");
    m_pBase = static_cast<unsigned char*>(p);
    if (::mprotect(m_pBase + m_nRoom, nPage, PROT_NONE) != 0) throw std::runtime_error("mprotect");
#endif
  }
  ~CGuardedBytes() {
#ifdef _WIN32
    ::VirtualFree(m_pBase, 0, MEM_RELEASE);
#else
    ::munmap(m_pBase, m_nSize);
#endif
  }
  CGuardedBytes(const CGuardedBytes&) = delete;
  CGuardedBytes& operator=(const CGuardedBytes&) = delete;

  // Copies n bytes (at most the room) to end at the guard page; returns where they start.
  const unsigned char* Put(const void* p, size_t n) {
    if (n > m_nRoom) throw std::length_error("more bytes than the room before the guard page");
    unsigned char* pAt = m_pBase + m_nRoom - n;
    std::memcpy(pAt, p, n);
    return pAt;
  }

 private:
  static size_t PageSize() {
#ifdef _WIN32
    SYSTEM_INFO info;
    ::GetSystemInfo(&info);
    return info.dwPageSize;
#else
    return static_cast<size_t>(::sysconf(_SC_PAGESIZE));
#endif
  }

  unsigned char* m_pBase = nullptr;
  size_t m_nRoom = 0;
  size_t m_nSize = 0;
};
