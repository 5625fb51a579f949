#pragma once
// The data record a dialog exchanges with its caller: one value per control that
// holds data, in the controls' insertion order (input lines: text; radio buttons: the
// selected item; list boxes: the list shown and the focused line).
#include <string>
#include <variant>
#include <vector>

namespace tolv::tv {

struct ListBoxData {
    const std::vector<std::string>* items = nullptr;
    int focused = 0;
    friend bool operator==(const ListBoxData&, const ListBoxData&) = default;
};

using DataValue = std::variant<std::monostate, std::string, int, ListBoxData>;
using DataRecord = std::vector<DataValue>;

} // namespace tolv::tv
