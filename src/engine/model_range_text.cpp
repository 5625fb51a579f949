#include "engine/model_range_text.h"

#include "text/literal.h"

namespace tolv::engine {

using namespace text::literals;

namespace {

std::string reasonOf(ModelRangeFault fault, int m) {
    auto s = [](std::string_view text) { return std::string(text); };
    switch (fault) {
    case kDistortionAboveOne:
        return s("Nu > 1 и X > cos F: велик угол коммутации"_866);
    case kPowerFactorAboveOne:
        return s("коэффициент мощности X > 1"_866);
    case kNegativeCommutation:
        return s("угол коммутации G < 0"_866);
    case kOverlappingCommutations:
        return s("G > "_866) + std::to_string(360 / m) + s(" гр.: коммутации перекрываются"_866);
    case kEfficiencyOutside:
        return s("КПД вне 0...1"_866);
    case kVoltageRisesWithCurrent:
        return s("напряжение растет с ростом тока"_866);
    case kVoltageRisesWithAngle:
        return s("напряжение растет с ростом угла"_866);
    case kNoLargestAngle:
        return s("коммутация не успевает, макс. угла нет"_866);
    }
    return {};
}

} // namespace

std::string_view modelRangeLegendMark() {
    return "*"_866;
}

std::string_view modelRangeLegendNote() {
    return "*вне модели"_866;
}

std::string modelRangeNote(ModelRangeFault fault, std::string_view points, int m) {
    std::string note("* Вне модели, точки "_866);
    note += points;
    note += ": "_866;
    note += reasonOf(fault, m);
    return note;
}

} // namespace tolv::engine
