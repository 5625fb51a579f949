#pragma once
// The texts the user reads, in the language of the run, as code page 866 bytes.
// Each text has one entry in catalogue_ru.inc and one in catalogue_en.inc, under the
// same name. The code writes the Russian text itself, marked as a catalogue text:
//     using namespace tolv::text::literals;
//     std::string_view title = "Ошибка"_tr;
// The compiler finds its entry (a text missing from catalogue_ru.inc stops the build);
// at run time the look-up is one index into the table of the chosen language.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "text/literal.h"

namespace tolv::text {

enum class Language : std::uint8_t { russian, english };

enum class TextId : std::uint16_t {
#define T(id, s) id,
#define F(id, s) id,
#define R(id, room, s) id,
#define U(id, s) id,
#include "text/catalogue_ru.inc"
#undef T
#undef F
#undef R
#undef U
    count
};
inline constexpr std::size_t kTextCount = static_cast<std::size_t>(TextId::count);

// How much room a translation has where the Russian text stands: `shorter` no more
// columns than the Russian line, `same` exactly as many (a table column or a frame),
// `room` up to the given columns (the place is wider than the Russian text needs).
// A text kept in UTF-8 (`utf8`) goes straight to the console, standard error or a
// report, where a line has 80 columns; all others are code page 866.
enum class Fit : std::uint8_t { shorter, same, room };
struct TextRoom {
    Fit fit;
    int columns; // for Fit::room
    bool utf8 = false;
};

namespace detail {
inline constexpr std::string_view kRussianSource[] = {
#define T(id, s) s,
#define F(id, s) s,
#define R(id, room, s) s,
#define U(id, s) s,
#include "text/catalogue_ru.inc"
#undef T
#undef F
#undef R
#undef U
};

constexpr int findRussian(std::string_view utf8) {
    for (std::size_t i = 0; i < kTextCount; ++i)
        if (kRussianSource[i] == utf8) return static_cast<int>(i);
    return -1;
}

// The texts of one language, end to end, and where each begins: the entry of text
// i runs from starts[i] to starts[i + 1]. Offsets rather than pointers, so that the
// tables are constant data the loader has nothing to do with.
struct PackedTexts {
    const char* chars;
    const std::uint32_t* starts;
    std::string_view operator[](std::size_t i) const {
        return {chars + starts[i], starts[i + 1] - starts[i]};
    }
};
// The texts of the chosen language.
extern PackedTexts g_texts;
} // namespace detail

inline std::string_view text(TextId id) {
    return detail::g_texts[static_cast<std::size_t>(id)];
}
// The text in a given language, whatever the run's language is.
std::string_view text(Language language, TextId id);

void setLanguage(Language language);
Language language();

// For the catalogue's own check.
TextRoom textRoom(TextId id);
std::string_view textName(TextId id);
// Whether the English entry is written in the same encoding as the Russian one.
bool sameEncoding(TextId id);
// The names of the English entries in the order they are written (each once when
// the catalogue is sound).
std::span<const TextId> englishEntries();

namespace literals {
template <Utf8Literal L> std::string_view operator""_tr() {
    constexpr int index = detail::findRussian({L.bytes, sizeof(L.bytes) - 1});
    static_assert(index >= 0, "the text is not in text/catalogue_ru.inc");
    return detail::g_texts[index];
}
} // namespace literals

} // namespace tolv::text
