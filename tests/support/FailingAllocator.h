// The global operator new of a test program, able to fail every allocation as when memory has run
// out. The program links FailingAllocator.cpp, which replaces operator new.
#pragma once

// From true until false, every allocation through operator new fails, on every thread.
void FailAllocations(bool bFail);

// The next allocation through operator new fails, on whichever thread makes it; later ones do not.
void FailNextAllocation();

// Allocations fail while one lives.
class CAllocationsFail {
 public:
  CAllocationsFail() { FailAllocations(true); }
  ~CAllocationsFail() { FailAllocations(false); }
  CAllocationsFail(const CAllocationsFail&) = delete;
  CAllocationsFail& operator=(const CAllocationsFail&) = delete;
};
