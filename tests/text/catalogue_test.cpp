// The two catalogues: every Russian text has its English one, and each English text
// fits where the Russian one stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "text/catalogue.h"
#include "text/language.h"

using namespace tolv::text;

namespace {

// The lines of a text as they are shown: the hot-key tildes take no column, and
// character 13 (the message boxes' line break) or a newline starts a new line.
// A UTF-8 text's columns are its characters.
std::vector<std::string> shownLines(std::string_view text, bool utf8) {
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '~') continue;
        if (c == '\r' || c == '\n')
            lines.emplace_back();
        else if (!utf8 || (static_cast<unsigned char>(c) & 0xC0) != 0x80)
            lines.back() += c == '\a' ? "" : std::string(1, c);
    }
    return lines;
}

TextId idAt(std::size_t i) {
    return static_cast<TextId>(i);
}

} // namespace

TEST(Catalogue, EveryRussianTextHasExactlyOneEnglishText) {
    std::vector<int> seen(kTextCount, 0);
    for (TextId id : englishEntries()) ++seen[static_cast<std::size_t>(id)];
    for (std::size_t i = 0; i < kTextCount; ++i) {
        EXPECT_EQ(seen[i], 1) << textName(idAt(i)) << " is written " << seen[i]
                              << " times in catalogue_en.inc";
        EXPECT_FALSE(text(Language::english, idAt(i)).empty()) << textName(idAt(i));
        EXPECT_FALSE(text(Language::russian, idAt(i)).empty()) << textName(idAt(i));
    }
}

TEST(Catalogue, EveryEnglishTextFitsWhereItsRussianTextStands) {
    for (std::size_t i = 0; i < kTextCount; ++i) {
        const TextId id = idAt(i);
        const TextRoom room = textRoom(id);
        EXPECT_TRUE(sameEncoding(id)) << textName(id) << ": T in one catalogue, U in the other";
        const auto ru = shownLines(text(Language::russian, id), room.utf8);
        const auto en = shownLines(text(Language::english, id), room.utf8);
        ASSERT_EQ(en.size(), ru.size()) << textName(id) << ": another number of lines";
        for (std::size_t k = 0; k < ru.size(); ++k) {
            const std::size_t r = ru[k].size(), e = en[k].size();
            switch (room.fit) {
            case Fit::same:
                EXPECT_EQ(e, r) << textName(id) << " line " << k << ": \"" << en[k] << "\"";
                break;
            case Fit::shorter:
                EXPECT_LE(e, r) << textName(id) << " line " << k << ": \"" << en[k] << "\"";
                break;
            case Fit::room:
                EXPECT_GE(static_cast<std::size_t>(room.columns), r) << textName(id);
                EXPECT_LE(e, static_cast<std::size_t>(room.columns))
                    << textName(id) << " line " << k << ": \"" << en[k] << "\"";
                break;
            }
            EXPECT_LE(e, 80u) << textName(id);
        }
    }
}

TEST(Catalogue, EnglishTextsArePlainAndKeepTheirHotKeysMarked) {
    for (std::size_t i = 0; i < kTextCount; ++i) {
        const TextId id = idAt(i);
        const std::string_view ru = text(Language::russian, id), en = text(Language::english, id);
        // No Cyrillic letter is left in English (code page 866: 80h-AFh, E0h-F1h;
        // UTF-8: lead bytes D0h, D1h).
        for (unsigned char c : en) {
            const bool cyrillic = textRoom(id).utf8
                                      ? (c == 0xD0 || c == 0xD1)
                                      : (c >= 0x80 && c <= 0xAF) || (c >= 0xE0 && c <= 0xF1);
            EXPECT_FALSE(cyrillic) << textName(id) << ": \"" << en << "\"";
        }
        // A text with a hot key has one in English too, and the same frame of
        // invisible control characters (centring, line breaks).
        EXPECT_EQ(std::count(en.begin(), en.end(), '~'), std::count(ru.begin(), ru.end(), '~'))
            << textName(id);
        EXPECT_EQ(std::count(en.begin(), en.end(), '\x03'),
                  std::count(ru.begin(), ru.end(), '\x03'))
            << textName(id);
    }
}

TEST(Catalogue, TheChosenLanguageIsTheOneLookedUp) {
    using namespace tolv::text::literals;
    EXPECT_EQ(language(), Language::russian);
    const std::string_view russian = "Ошибка"_tr;
    setLanguage(Language::english);
    EXPECT_EQ("Ошибка"_tr, "Error");
    EXPECT_EQ(language(), Language::english);
    setLanguage(Language::russian);
    EXPECT_EQ("Ошибка"_tr, russian);
    EXPECT_EQ(russian, text(Language::russian, TextId::error));
}

TEST(Language, ChosenFromTheVariablesAsTheyStand) {
    struct Case {
        const char *tolvLang, *lcAll, *lcMessages, *lang;
        Language expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, nullptr, Language::russian},
        {nullptr, nullptr, nullptr, "C", Language::russian},
        {nullptr, nullptr, nullptr, "POSIX", Language::russian},
        {nullptr, nullptr, nullptr, "ru_RU.UTF-8", Language::russian},
        {nullptr, nullptr, nullptr, "en_US.UTF-8", Language::english},
        {nullptr, nullptr, nullptr, "en", Language::english},
        // A locale that is not installed still chooses: only the name counts.
        {nullptr, nullptr, nullptr, "en_ZW.ISO-8859-1", Language::english},
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", Language::russian},
        // The first one set decides; an empty one is not set.
        {nullptr, "ru_RU.UTF-8", "en_GB.UTF-8", "en_US.UTF-8", Language::russian},
        {nullptr, "", "en_GB.UTF-8", "ru_RU.UTF-8", Language::english},
        {nullptr, "", "", "en_US.UTF-8", Language::english},
        {nullptr, "C.UTF-8", nullptr, "en_US.UTF-8", Language::russian},
        // TOLV_LANG overrides the locale; another value of it is no choice.
        {"en", "ru_RU.UTF-8", nullptr, nullptr, Language::english},
        {"ru", "en_US.UTF-8", nullptr, nullptr, Language::russian},
        {"", "en_US.UTF-8", nullptr, nullptr, Language::english},
        {"fr", nullptr, nullptr, "en_US.UTF-8", Language::english},
        {"english", nullptr, nullptr, nullptr, Language::russian},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseLanguage({c.tolvLang, c.lcAll, c.lcMessages, c.lang}), c.expected)
            << (c.tolvLang ? c.tolvLang : "-") << " " << (c.lcAll ? c.lcAll : "-") << " "
            << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
}
