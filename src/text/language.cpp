/*
 * Picks the run's language from environment variables: TOLV_LANG when it is exactly "en" or "ru",
 * otherwise the locale variables, and Russian when none is set.
 */
#include "text/language.h"

#include <cstdlib>

namespace tolv::text {

namespace {

bool isSet(const char* value) {
    return value && *value;
}

} // namespace

Language chooseLanguage(const LanguageVariables& v) {
    if (isSet(v.tolvLang)) {
        const std::string_view chosen = v.tolvLang;
        if (chosen == "en") return Language::english;
        if (chosen == "ru") return Language::russian;
        // Any other value is no choice: the locale decides.
    }
    // The first non-empty variable decides alone: LC_ALL=C with LANG=en_US.UTF-8 gives Russian,
    // because LANG is never reached.
    for (const char* value : {v.lcAll, v.lcMessages, v.lang})
        if (isSet(value))
            return std::string_view(value).starts_with("en") ? Language::english
                                                             : Language::russian;
    return Language::russian;
}

Language languageOfEnvironment() {
    return chooseLanguage({std::getenv("TOLV_LANG"), std::getenv("LC_ALL"),
                           std::getenv("LC_MESSAGES"), std::getenv("LANG")});
}

} // namespace tolv::text
