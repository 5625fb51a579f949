#include "text/catalogue.h"

namespace tolv::text {

namespace {

template <Utf8Literal L> constexpr std::string_view cp866() {
    return {Cp866Constant<L>::value.data.data(), Cp866Constant<L>::value.size};
}

constexpr std::string_view kRussian[] = {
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
static_assert(std::size(kRussian) == kTextCount);

// An entry whose name the Russian catalogue lacks stops the build here.
constexpr std::array<std::string_view, kTextCount> kEnglish = [] {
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

constexpr std::string_view kNames[] = {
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

Language g_language = Language::russian;

} // namespace

// A constant initializer: the table is chosen before any dynamic initialization runs.
const std::string_view* detail::g_texts = kRussian;

std::string_view text(Language language, TextId id) {
    const auto i = static_cast<std::size_t>(id);
    return language == Language::english ? kEnglish[i] : kRussian[i];
}

void setLanguage(Language language) {
    g_language = language;
    detail::g_texts = language == Language::english ? kEnglish.data() : kRussian;
}

Language language() {
    return g_language;
}

TextRoom textRoom(TextId id) {
    return kRooms[static_cast<std::size_t>(id)];
}

std::string_view textName(TextId id) {
    return kNames[static_cast<std::size_t>(id)];
}

bool sameEncoding(TextId id) {
    const auto i = static_cast<std::size_t>(id);
    return kRooms[i].utf8 == kEnglishUtf8[i];
}

std::span<const TextId> englishEntries() {
    return kEnglishOrder;
}

} // namespace tolv::text
