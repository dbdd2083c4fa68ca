/*
 * Routes the plain, array and nothrow forms of operator new through one malloc-based function that
 * two atomic flags can make fail; the matching deletes call std::free whatever the flags say.
 */
#include "FailingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> g_bFail{false};
std::atomic<bool> g_bFailNext{false};

void* Allocate(std::size_t n) noexcept {
  // While g_bFail is set, the exchange is skipped, so a pending single failure stays pending;
  // otherwise the exchange lets just one thread consume it.
  if (g_bFail || g_bFailNext.exchange(false)) return nullptr;
  // malloc(0) may return null, which operator new would report as bad_alloc.
  return std::malloc(n != 0 ? n : 1);
}
}  // namespace

void FailAllocations(bool bFail) { g_bFail = bFail; }
void FailNextAllocation() { g_bFailNext = true; }

void* operator new(std::size_t n) {
  void* p = Allocate(n);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
