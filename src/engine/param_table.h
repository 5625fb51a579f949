#pragma once
// The parameter table: the master form of the parameter set, as value texts.
#include <string>
#include <string_view>
#include <vector>

#include "text/literal.h"

namespace tolv::engine {

// Row kinds (TParamStr::Flag), code page 866.
inline constexpr std::string_view kParameterRowFlag = [] {
    using namespace text::literals;
    return "П"_866;
}();
inline constexpr std::string_view kGroupRowFlag = [] {
    using namespace text::literals;
    return "З"_866;
}();
inline constexpr std::string_view kBlankRowFlag = " ";

// One display row of the parameter table. All texts are code page 866.
struct TParamStr {
    std::string Name, Abbrev, Dimension, Value, Flag;
};

// The owning, ordered table of rows, addressed from 0.
class TMyColl {
public:
    int count() const { return static_cast<int>(rows_.size()); }
    const TParamStr& at(int index) const { return rows_.at(static_cast<size_t>(index)); }
    void insert(TParamStr row) { rows_.push_back(std::move(row)); }
    void freeAll() { rows_.clear(); }

    // Replaces the value text of row `index`, stored exactly as given.
    void ChangeValue(int index, std::string newVal);
    // The number written in the value of row `index`; 0 when it is not a number.
    double GetRealValue(int index) const;

private:
    std::vector<TParamStr> rows_;
};

// Appends the 22 default rows (it does not empty the table first).
void FillParamsStr(TMyColl& coll);

} // namespace tolv::engine
