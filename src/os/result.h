#pragma once
// What a step that can fail gives back, everywhere outside the engine: its value,
// or why it failed, worded for the user ("fonts/LITT.CHR: cannot be read"). The
// caller tests it, takes the value with * or ->, and passes the reason on or shows
// it; nothing is written through a parameter.
#include <string>
#include <utility>
#include <variant>

namespace tolv::os {

// Why a step failed.
struct Failure {
    std::string why;
};

inline Failure failure(std::string why) {
    return Failure{std::move(why)};
}

// The value of a step that has nothing to give but its success.
struct Done {};

template <class T = Done> class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failed) : state_(std::in_place_index<1>, std::move(failed)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // The value; only when ok().
    T& operator*() & { return std::get<0>(state_); }
    const T& operator*() const& { return std::get<0>(state_); }
    T&& operator*() && { return std::get<0>(std::move(state_)); }
    T* operator->() { return &std::get<0>(state_); }
    const T* operator->() const { return &std::get<0>(state_); }

    // Why it failed; only when !ok().
    const std::string& why() const { return std::get<1>(state_).why; }
    // The failure as it is, to give back from a caller that fails with it.
    Failure failure() const { return std::get<1>(state_); }

private:
    std::variant<T, Failure> state_;
};

// Success of a step that gives nothing else.
inline Result<> done() {
    return Done{};
}

} // namespace tolv::os
