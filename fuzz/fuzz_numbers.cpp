// The number syntax of the value and count dialogs and of the parameter table:
// no crash; an accepted real is finite and is what the C library reads; an
// accepted whole number fits 16 bits; the table's reading agrees with the dialog's;
// the range checks agree with the readings (a number inside the widest range reads
// as a finite value, and a whole number inside the 16-bit range is read).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/number_parse.h"
#include "engine/param_table.h"

using namespace tolv::engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    if (auto v = parseReal(text)) {
        if (!std::isfinite(*v)) std::abort();
        if (text.find_first_not_of(" +-.0123456789eE") != std::string::npos) std::abort();
        if (std::strtod(text.c_str(), nullptr) != *v) std::abort();
    }
    if (auto w = parseWhole(text)) {
        if (*w < -32768 || *w > 32767) std::abort();
    }
    const RangeCheck real = checkReal(text, -HUGE_VAL, HUGE_VAL);
    if (real == RangeCheck::Inside && !parseReal(text)) std::abort();
    if (real == RangeCheck::NotANumber && parseReal(text)) std::abort();
    const RangeCheck whole = checkWhole(text, -32768, 32767);
    if ((whole == RangeCheck::Inside) != parseWhole(text).has_value()) std::abort();
    TMyColl coll;
    coll.insert({"", "", "", text, ""});
    std::string trimmed = text;
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
    double expected = parseReal(trimmed).value_or(0.0);
    double got = coll.GetRealValue(0);
    if (!(got == expected)) std::abort();
    return 0;
}
