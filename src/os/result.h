#pragma once
// What a step that can fail gives back, everywhere outside the engine: its value,
// or why it failed. The reason is a `Failure` worded for the user ("fonts/LITT.CHR:
// cannot be read") unless the step has more to say: the file writer gives a
// `WriteFault` (its kind, step and errno), a command gives a `CommandError` (its exit
// code and message). The caller tests it, takes the value with * or ->, and passes the
// reason on or shows it; nothing is written through a parameter.
#include <concepts>
#include <string>
#include <type_traits>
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

template <class T = Done, class E = Failure> class [[nodiscard]] Result {
    // Both are built from what they are given: one type may not be taken for the other.
    static_assert(!std::is_convertible_v<T, E> && !std::is_convertible_v<E, T>,
                  "a value must not be taken for a reason, nor a reason for a value");

public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(E failed) : state_(std::in_place_index<1>, std::move(failed)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // The value; only when ok().
    T& operator*() & { return std::get<0>(state_); }
    const T& operator*() const& { return std::get<0>(state_); }
    T&& operator*() && { return std::get<0>(std::move(state_)); }
    T* operator->() { return &std::get<0>(state_); }
    const T* operator->() const { return &std::get<0>(state_); }

    // The value, or `fallback` when the step failed.
    T valueOr(T fallback) const& { return ok() ? std::get<0>(state_) : std::move(fallback); }

    // Why it failed; only when !ok().
    const E& error() const { return std::get<1>(state_); }
    // The reason as it is, to give back from a caller that fails with it.
    E failure() const { return std::get<1>(state_); }
    // The words of a Failure.
    const std::string& why() const requires std::same_as<E, Failure> { return error().why; }

    // The value passed through `f`, or the same reason: for a step whose value only
    // needs recasting (a count into a text, a file into its reader).
    template <class F> auto map(F&& f) && -> Result<std::invoke_result_t<F, T&&>, E> {
        if (!ok()) return std::get<1>(std::move(state_));
        return std::forward<F>(f)(std::get<0>(std::move(state_)));
    }
    // The same value, or the reason passed through `f`: for a caller that words the
    // reason its own way (a Failure into a CommandError with its exit code).
    template <class F> auto mapError(F&& f) && -> Result<T, std::invoke_result_t<F, E&&>> {
        if (ok()) return std::get<0>(std::move(state_));
        return std::forward<F>(f)(std::get<1>(std::move(state_)));
    }

private:
    std::variant<T, E> state_;
};

// Success of a step that gives nothing else.
inline Done done() {
    return Done{};
}

} // namespace tolv::os
