// What the processor offers beyond the baseline the build assumes (SSE2 on x86), asked once for
// the whole engine: the line count's scan and the classifier's stop search take their widest
// steps from it.
#pragma once

#include "afxtypes.h"

struct CCpuFeatures {
  BOOL m_bAvx2;
  BOOL m_bSsse3;
  BOOL m_bPopcnt;
};

// Asked on first use, which may come among the static constructors; all FALSE off x86.
const CCpuFeatures& CpuFeatures();
