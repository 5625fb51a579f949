/*
 * Builds the text tables while compiling by including the two catalogue lists repeatedly, each
 * time with the entry macros defined to pick out something else: bytes, room, name or encoding.
 * The Russian, English and name views are then packed into one run of characters with offsets,
 * indexed by TextId. setLanguage points the shared g_texts at one language's table, and text(id)
 * and the _tr literals read through it, so a view taken before a switch keeps showing the earlier
 * language.
 */
#include "text/catalogue.h"

namespace tolv::text {

namespace {

template <Utf8Literal L> constexpr std::string_view cp866() {
    return {Cp866Constant<L>::value.data.data(), Cp866Constant<L>::value.size};
}

// The list that numbers TextId also fills this array, so position and id agree without a look-up.
// U entries skip the conversion and stay UTF-8.
constexpr std::string_view kRussianViews[] = {
#define T(id, s) cp866<s>(),
#define F(id, s) cp866<s>(),
#define R(id, room, s) cp866<s>(),
#define U(id, s) std::string_view(s),
#include "text/catalogue_ru.inc"
#undef T
#undef F
#undef R
#undef U
};
static_assert(std::size(kRussianViews) == kTextCount);

// An entry whose name the Russian catalogue lacks stops the build here.
constexpr std::array<std::string_view, kTextCount> kEnglishViews = [] {
    // Entries are placed by id, so the English list may be in another order; an id it leaves out
    // keeps an empty view.
    std::array<std::string_view, kTextCount> table{};
#define T(id, s) table[static_cast<std::size_t>(TextId::id)] = cp866<s>();
#define U(id, s) table[static_cast<std::size_t>(TextId::id)] = std::string_view(s);
#include "text/catalogue_en.inc"
#undef T
#undef U
    return table;
}();

constexpr TextId kEnglishOrder[] = {
#define T(id, s) TextId::id,
#define U(id, s) TextId::id,
#include "text/catalogue_en.inc"
#undef T
#undef U
};

constexpr std::array<bool, kTextCount> kEnglishUtf8 = [] {
    std::array<bool, kTextCount> utf8{};
#define T(id, s)
#define U(id, s) utf8[static_cast<std::size_t>(TextId::id)] = true;
#include "text/catalogue_en.inc"
#undef T
#undef U
    return utf8;
}();

constexpr TextRoom kRooms[] = {
#define T(id, s) {Fit::shorter, 0},
#define F(id, s) {Fit::same, 0},
#define R(id, columns, s) {Fit::room, columns},
#define U(id, s) {Fit::room, 80, true},
#include "text/catalogue_ru.inc"
#undef T
#undef F
#undef R
#undef U
};

constexpr std::string_view kNameViews[] = {
#define T(id, s) #id,
#define F(id, s) #id,
#define R(id, room, s) #id,
#define U(id, s) #id,
#include "text/catalogue_ru.inc"
#undef T
#undef F
#undef R
#undef U
};

// The views above exist only while compiling: what the program holds is packed.
template <std::size_t Bytes> struct Packed {
    // The extra byte stays zero after the last text. Texts inside the run have no terminator, so
    // their views must be read by length.
    std::array<char, Bytes + 1> chars{};
    // The extra offset ends the last text: lengths 3, 0 and 5 give starts 0, 3, 3, 8.
    std::array<std::uint32_t, kTextCount + 1> starts{};
};

constexpr std::size_t bytesOf(std::span<const std::string_view> views) {
    std::size_t n = 0;
    for (std::string_view v : views) n += v.size();
    return n;
}

template <std::size_t Bytes> constexpr Packed<Bytes> pack(std::span<const std::string_view> views) {
    Packed<Bytes> p;
    std::uint32_t at = 0;
    for (std::size_t i = 0; i < kTextCount; ++i) {
        p.starts[i] = at;
        for (char c : views[i]) p.chars[at++] = c;
    }
    p.starts[kTextCount] = at;
    return p;
}

// The byte count is a template argument, so the views are walked twice: once to size the array,
// once to fill it.
constexpr auto kRussian = pack<bytesOf(kRussianViews)>(kRussianViews);
constexpr auto kEnglish = pack<bytesOf(kEnglishViews)>(kEnglishViews);
constexpr auto kNames = pack<bytesOf(kNameViews)>(kNameViews);

constexpr detail::PackedTexts packedTexts(const auto& p) {
    return {p.chars.data(), p.starts.data()};
}

Language g_language = Language::russian;

} // namespace

// A constant initializer: the table is chosen before any dynamic initialization runs.
detail::PackedTexts detail::g_texts = packedTexts(kRussian);

std::string_view text(Language language, TextId id) {
    const auto i = static_cast<std::size_t>(id);
    return language == Language::english ? packedTexts(kEnglish)[i] : packedTexts(kRussian)[i];
}

void setLanguage(Language language) {
    g_language = language;
    detail::g_texts = language == Language::english ? packedTexts(kEnglish) : packedTexts(kRussian);
}

Language language() {
    return g_language;
}

TextRoom textRoom(TextId id) {
    return kRooms[static_cast<std::size_t>(id)];
}

std::string_view textName(TextId id) {
    return packedTexts(kNames)[static_cast<std::size_t>(id)];
}

bool sameEncoding(TextId id) {
    const auto i = static_cast<std::size_t>(id);
    // True when both entries are U or neither is.
    return kRooms[i].utf8 == kEnglishUtf8[i];
}

std::span<const TextId> englishEntries() {
    return kEnglishOrder;
}

} // namespace tolv::text
