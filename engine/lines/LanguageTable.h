// The table of languages, as data: LanguageTable.cpp holds nothing else.
#pragma once

#include "public/Languages.h"

extern const CLanguage LANGUAGE_TABLE[];
extern const int LANGUAGE_TABLE_SIZE;
