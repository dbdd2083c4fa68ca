/* Counting line feeds in a buffer, shared by the native and the Windows floor: 32 bytes a step
 * with AVX2 where the processor has it (asked once, at run time), a byte at a time elsewhere. */
#ifndef QUARVEL_BENCH_LINEFEEDS_H
#define QUARVEL_BENCH_LINEFEEDS_H

#include <stddef.h>

static size_t CountLineFeedsPlain(const unsigned char* data, size_t size) {
  size_t count = 0;
  for (size_t i = 0; i < size; ++i) count += data[i] == '\n';
  return count;
}

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

__attribute__((target("avx2,popcnt"))) static size_t CountLineFeedsAvx2(const unsigned char* data, size_t size) {
  const __m256i lineFeed = _mm256_set1_epi8('\n');
  size_t count = 0, i = 0;
  for (; i + 32 <= size; i += 32) {
    __m256i block = _mm256_loadu_si256((const __m256i*)(data + i));
    count += (size_t)__builtin_popcount((unsigned)_mm256_movemask_epi8(_mm256_cmpeq_epi8(block, lineFeed)));
  }
  return count + CountLineFeedsPlain(data + i, size - i);
}

typedef size_t (*LineFeedCounter)(const unsigned char*, size_t);

static LineFeedCounter ChooseLineFeedCounter(void) {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") ? CountLineFeedsAvx2 : CountLineFeedsPlain;
}
#else
typedef size_t (*LineFeedCounter)(const unsigned char*, size_t);

static LineFeedCounter ChooseLineFeedCounter(void) { return CountLineFeedsPlain; }
#endif

#endif
