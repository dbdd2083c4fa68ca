#include "Languages.h"

namespace {

const unsigned C_STRINGS = STR_DOUBLE | STR_CHAR;
const unsigned CPP_STRINGS = C_STRINGS | STR_CPP_RAW;

const PCXSTR C_EXTENSIONS[] = {_T("c"), nullptr};
const PCXSTR CPP_EXTENSIONS[] = {_T("cpp"), _T("cc"), _T("cxx"), nullptr};
const PCXSTR HEADER_EXTENSIONS[] = {_T("h"), _T("hpp"), _T("hh"), _T("hxx"), nullptr};
const PCXSTR JAVA_EXTENSIONS[] = {_T("java"), nullptr};
const PCXSTR CS_EXTENSIONS[] = {_T("cs"), nullptr};
const PCXSTR PYTHON_EXTENSIONS[] = {_T("py"), nullptr};
const PCXSTR JS_EXTENSIONS[] = {_T("js"), nullptr};
const PCXSTR TS_EXTENSIONS[] = {_T("ts"), nullptr};
const PCXSTR GO_EXTENSIONS[] = {_T("go"), nullptr};
const PCXSTR RUST_EXTENSIONS[] = {_T("rs"), nullptr};
const PCXSTR SWIFT_EXTENSIONS[] = {_T("swift"), nullptr};
const PCXSTR KOTLIN_EXTENSIONS[] = {_T("kt"), nullptr};
const PCXSTR SHELL_EXTENSIONS[] = {_T("sh"), nullptr};
const PCXSTR RUBY_EXTENSIONS[] = {_T("rb"), nullptr};
const PCXSTR PERL_EXTENSIONS[] = {_T("pl"), nullptr};
const PCXSTR CMAKE_EXTENSIONS[] = {_T("cmake"), nullptr};
const PCXSTR YAML_EXTENSIONS[] = {_T("yaml"), _T("yml"), nullptr};
const PCXSTR TOML_EXTENSIONS[] = {_T("toml"), nullptr};

// Headers are read as C++: a C header has nothing that C++ rules read otherwise.
const CLanguage LANGUAGES[] = {
    {_T("C"), C_EXTENSIONS, "//", "/*", "*/", FALSE, FALSE, C_STRINGS},
    {_T("C++"), CPP_EXTENSIONS, "//", "/*", "*/", FALSE, FALSE, CPP_STRINGS},
    {_T("C/C++ Header"), HEADER_EXTENSIONS, "//", "/*", "*/", FALSE, FALSE, CPP_STRINGS},
    {_T("Java"), JAVA_EXTENSIONS, "//", "/*", "*/", FALSE, FALSE, C_STRINGS | STR_TRIPLE},
    {_T("C#"), CS_EXTENSIONS, "//", "/*", "*/", FALSE, FALSE, C_STRINGS | STR_CS_VERBATIM | STR_CS_INTERPOLATED},
    {_T("Python"), PYTHON_EXTENSIONS, "#", nullptr, nullptr, FALSE, FALSE, STR_PYTHON},
    {_T("JavaScript"), JS_EXTENSIONS, "//", "/*", "*/", FALSE, FALSE, STR_DOUBLE | STR_SINGLE | STR_TEMPLATE},
    {_T("TypeScript"), TS_EXTENSIONS, "//", "/*", "*/", FALSE, FALSE, STR_DOUBLE | STR_SINGLE | STR_TEMPLATE},
    {_T("Go"), GO_EXTENSIONS, "//", "/*", "*/", FALSE, FALSE, C_STRINGS | STR_BACKTICK_RAW},
    {_T("Rust"), RUST_EXTENSIONS, "//", "/*", "*/", TRUE, FALSE, C_STRINGS | STR_MULTILINE | STR_RUST_RAW},
    {_T("Swift"), SWIFT_EXTENSIONS, "//", "/*", "*/", TRUE, FALSE, STR_DOUBLE | STR_TRIPLE},
    {_T("Kotlin"), KOTLIN_EXTENSIONS, "//", "/*", "*/", TRUE, FALSE, C_STRINGS | STR_TRIPLE | STR_TRIPLE_RAW},
    {_T("Shell"), SHELL_EXTENSIONS, "#", nullptr, nullptr, FALSE, TRUE, STR_DOUBLE | STR_SINGLE_RAW | STR_MULTILINE},
    {_T("Ruby"), RUBY_EXTENSIONS, "#", nullptr, nullptr, FALSE, FALSE, STR_DOUBLE | STR_SINGLE | STR_MULTILINE},
    {_T("Perl"), PERL_EXTENSIONS, "#", nullptr, nullptr, FALSE, TRUE, STR_DOUBLE | STR_SINGLE | STR_MULTILINE},
    {_T("CMake"), CMAKE_EXTENSIONS, "#", "#[[", "]]", FALSE, FALSE, STR_DOUBLE | STR_MULTILINE},
    {_T("YAML"), YAML_EXTENSIONS, "#", nullptr, nullptr, FALSE, TRUE, STR_DOUBLE | STR_SINGLE_RAW},
    {_T("TOML"), TOML_EXTENSIONS, "#", nullptr, nullptr, FALSE, FALSE,
     STR_DOUBLE | STR_SINGLE_RAW | STR_TRIPLE | STR_TRIPLE_SINGLE},
};

}  // namespace

const CLanguage* FindLanguage(const CString& strExtension) {
  for (const CLanguage& language : LANGUAGES) {
    for (const PCXSTR* ppsz = language.m_ppszExtensions; *ppsz != nullptr; ++ppsz) {
      if (strExtension == *ppsz) return &language;
    }
  }
  return nullptr;
}

int KnownExtensionCount() {
  int nCount = 0;
  for (const CLanguage& language : LANGUAGES) {
    for (const PCXSTR* ppsz = language.m_ppszExtensions; *ppsz != nullptr; ++ppsz) ++nCount;
  }
  return nCount;
}

PCXSTR KnownExtension(int i) {
  for (const CLanguage& language : LANGUAGES) {
    for (const PCXSTR* ppsz = language.m_ppszExtensions; *ppsz != nullptr; ++ppsz) {
      if (i-- == 0) return *ppsz;
    }
  }
  return nullptr;
}
