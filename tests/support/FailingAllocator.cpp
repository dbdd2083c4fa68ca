/*
 * Puts the global operator new and delete on malloc and free, with one shared flag that makes
 * requests fail: by std::bad_alloc, or by null from the nothrow forms.
 */
#include "FailingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> g_bFail{false};

// malloc(0) may give null, which would pass for exhausted memory, so a request for 0 bytes asks
// for 1.
void* Allocate(std::size_t n) noexcept { return g_bFail ? nullptr : std::malloc(n != 0 ? n : 1); }
}  // namespace

void FailAllocations(bool bFail) { g_bFail = bFail; }

void* operator new(std::size_t n) {
  void* p = Allocate(n);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
// Ignores g_bFail, so blocks can still be released while allocations fail.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
