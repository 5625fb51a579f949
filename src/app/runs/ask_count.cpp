#include "app/runs/ask_count.h"

#include <algorithm>

#include "app/dialogs/count.h"
#include "engine/number_parse.h"
#include "tv/application.h"

namespace tolv::app {

std::optional<int> askCount(RunContext& run, const tv::Rect& bounds, const std::string& prompt,
                            int min, int max, int current) {
    THowManyItems dialog(bounds, prompt, static_cast<std::uint16_t>(min),
                         static_cast<std::uint16_t>(max));
    // A count another run left outside the range (the two-set regulation graph
    // leaves 8 curves) is offered as the nearest count the dialog takes.
    tv::DataRecord data{std::to_string(std::clamp(current, min, max))};
    if (run.app.execView(dialog, &data) != tv::cmOK) return std::nullopt;
    const auto* text = std::get_if<std::string>(&data.at(0));
    auto value = text ? engine::parseWhole(*text) : std::nullopt;
    // The dialog accepts only whole numbers within the range.
    if (!value || *value < min || *value > max) return std::nullopt;
    return *value;
}

} // namespace tolv::app
