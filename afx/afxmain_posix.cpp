#include "afxmain.h"

#include "afxpath.h"

#include <cstring>

int main(int argc, char** argv) {
  CStringVector args;
  for (int i = 1; i < argc; ++i) args.push_back(AfxPathFromNative(argv[i], std::strlen(argv[i])));
  return ConsoleMain(args);
}
