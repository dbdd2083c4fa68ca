# The version of what a blob's measure depends on: the generated table of languages and the code
# that measures a file's lines, as one hash. A lasting cache of measures made under another
# version is never read.
set(DIGEST "")
foreach(SOURCE ${SOURCES})
  file(SHA256 ${SOURCE} ONE)
  string(APPEND DIGEST ${ONE})
endforeach()
string(SHA256 DIGEST "${DIGEST}")
file(WRITE ${OUTPUT}.new "#define MEASURE_CODE_VERSION \"${DIGEST}\"\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
