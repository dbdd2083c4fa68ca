// How a file's lines divide into code, comment and blank lines, for --code.
#pragma once

#include "afxtypes.h"

struct CLineSplit {
  LONGLONG m_nCode = 0;
  LONGLONG m_nComment = 0;
  LONGLONG m_nBlank = 0;

  void Add(const CLineSplit& other) {
    m_nCode += other.m_nCode;
    m_nComment += other.m_nComment;
    m_nBlank += other.m_nBlank;
  }
};
