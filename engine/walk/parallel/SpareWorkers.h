// Workers of a parallel count kept back until reads are seen to wait on the device. On a cold cache
// a worker waits for its opens, listings and reads most of the time, and more workers keep more of
// them in flight; on a warm one, more workers than processors only take turns.
#pragma once

#include "afxtypes.h"

#include <atomic>
#include <functional>
#include <utility>

class CSpareWorkers {
 public:
  // Opened files whose first bytes were not in the cache before the spares start: one such file
  // is no cold cache, only a file that was not read lately.
  enum { MISSES_TO_START = 16 };

  // start: starts the spare workers; called once, by the worker that saw the last miss needed.
  explicit CSpareWorkers(std::function<void()> start) : m_start(std::move(start)) {}

  // Whether it is still worth telling of files found outside the cache.
  BOOL Waiting() const { return m_nMisses.load(std::memory_order_relaxed) < MISSES_TO_START; }
  // A file was found outside the cache.
  void Missed() {
    if (m_nMisses.fetch_add(1, std::memory_order_relaxed) + 1 == MISSES_TO_START) m_start();
  }

 private:
  std::function<void()> m_start;
  std::atomic<int> m_nMisses{0};
};
