// Windows programs of this build are Unicode (-municode): GoogleTest starts from wmain there.
#ifdef _WIN32
#include <gtest/gtest.h>

int wmain(int argc, wchar_t** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
#endif
