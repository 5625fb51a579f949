/*
 * Builds the note line of one fault kind from a fixed opening, the caller's list of points and a
 * reason chosen by the fault, and supplies the two legend texts.
 */
#include "engine/model_range_text.h"

#include "text/catalogue.h"

namespace tolv::engine {

using namespace text::literals;

namespace {

std::string reasonOf(ModelRangeFault fault, int m) {
    auto s = [](std::string_view text) { return std::string(text); };
    switch (fault) {
    case kDistortionAboveOne:
        return s("Nu > 1 и X > cos F: велик угол коммутации"_tr);
    case kPowerFactorAboveOne:
        return s("коэффициент мощности X > 1"_tr);
    case kNegativeCommutation:
        return s("угол коммутации G < 0"_tr);
    case kOverlappingCommutations:
        // Whole-number division: m = 6 gives 60 and m = 3 gives 120.
        return s("G > ") + std::to_string(360 / m) + s(" гр.: коммутации перекрываются"_tr);
    case kEfficiencyOutside:
        return s("КПД вне 0...1"_tr);
    case kVoltageRisesWithCurrent:
        return s("напряжение растет с ростом тока"_tr);
    case kVoltageRisesWithAngle:
        return s("напряжение растет с ростом угла"_tr);
    case kNoLargestAngle:
        return s("коммутация не успевает, макс. угла нет"_tr);
    }
    // Reached by a value that is no single enumerator, such as two bits combined; the note then
    // ends after its colon.
    return {};
}

} // namespace

std::string_view modelRangeLegendMark() {
    return "*"_866;
}

std::string_view modelRangeLegendNote() {
    return "*вне модели"_tr;
}

std::string modelRangeNote(ModelRangeFault fault, std::string_view points, int m) {
    std::string note("* Вне модели, точки "_tr);
    note += points;
    note += ": "_866;
    note += reasonOf(fault, m);
    return note;
}

} // namespace tolv::engine
