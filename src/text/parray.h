#pragma once
// A fixed array indexed from Lo to Hi inclusive, so that tables read with the
// bounds the calculations use: StringsCharacter[-5], zna[19], Udv[k][i].
// Indices are checked in debug builds.
#include <array>
#include <cassert>
#include <cstddef>

namespace tolv::text {

template <typename T, int Lo, int Hi> class PArray {
    static_assert(Hi >= Lo);

public:
    static constexpr int kLow = Lo;
    static constexpr int kHigh = Hi;
    static constexpr std::size_t kSize = static_cast<std::size_t>(Hi - Lo + 1);

    constexpr T& operator[](int i) {
        assert(i >= Lo && i <= Hi);
        return items_[static_cast<std::size_t>(i - Lo)];
    }
    constexpr const T& operator[](int i) const {
        assert(i >= Lo && i <= Hi);
        return items_[static_cast<std::size_t>(i - Lo)];
    }
    static constexpr bool contains(int i) { return i >= Lo && i <= Hi; }
    constexpr void fill(const T& v) { items_.fill(v); }
    constexpr auto begin() { return items_.begin(); }
    constexpr auto end() { return items_.end(); }
    constexpr auto begin() const { return items_.begin(); }
    constexpr auto end() const { return items_.end(); }
    friend constexpr bool operator==(const PArray&, const PArray&) = default;

private:
    std::array<T, kSize> items_{};
};

} // namespace tolv::text
