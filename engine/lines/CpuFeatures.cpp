#include "lines/CpuFeatures.h"

namespace {

CCpuFeatures AskProcessor() {
  CCpuFeatures features = {FALSE, FALSE, FALSE};
#ifdef __SSE2__
  // Among the static constructors this may run before the runtime's own has filled in what
  // __builtin_cpu_supports reads.
  __builtin_cpu_init();
  features.m_bAvx2 = __builtin_cpu_supports("avx2") ? TRUE : FALSE;
  features.m_bSsse3 = __builtin_cpu_supports("ssse3") ? TRUE : FALSE;
  features.m_bPopcnt = __builtin_cpu_supports("popcnt") ? TRUE : FALSE;
#endif
  return features;
}

}  // namespace

const CCpuFeatures& CpuFeatures() {
  static const CCpuFeatures features = AskProcessor();
  return features;
}
