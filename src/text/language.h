#pragma once
// The language of a run, chosen as programs choose their messages' language: TOLV_LANG
// (en or ru) first, else the first set of LC_ALL, LC_MESSAGES and LANG, English when it
// starts with "en". The variables are read as they stand, so the choice holds where
// the named locale is not installed on the machine.
#include <string_view>

#include "text/catalogue.h"

namespace tolv::text {

struct LanguageVariables {
    const char* tolvLang = nullptr;
    const char* lcAll = nullptr;
    const char* lcMessages = nullptr;
    const char* lang = nullptr;
};

Language chooseLanguage(const LanguageVariables& v);

// chooseLanguage of this process's environment.
Language languageOfEnvironment();

} // namespace tolv::text
