// The unit-and-range line of the value dialogs, in each language, and how it gives
// way in a narrow dialog.
#include <gtest/gtest.h>

#include "app/widgets/unit_range_text.h"
#include "text/catalogue.h"
#include "text/cp866.h"

namespace tolv::app {
namespace {

TEST(UnitAndRangeText, NamesTheUnitAndTheBoundsInTheRunsLanguage) {
    struct Case {
        text::Language language;
        const char* unitUtf8;
        double min, max;
        std::size_t width;
        const char* expectedUtf8;
    } cases[] = {
        {text::Language::russian, "В ", -999.99, 999.99, 76, "В, от -999.99 до 999.99"},
        {text::Language::russian, "", 1, 5, 76, "от 1 до 5"},
        {text::Language::russian, "Ом", 0, 9.9999, 76, "Ом, от 0 до 9.9999"},
        {text::Language::english, "V", -261.5, 261.5, 76, "V, from -261.5 to 261.5"},
        {text::Language::english, "", 4, 25, 76, "from 4 to 25"},
        // Too long with the unit: the range alone; still too long: cut.
        {text::Language::english, "A", 0.25, 1480, 18, "from 0.25 to 1480"},
        {text::Language::english, "A", 0.25, 1480, 10, "from 0.25 "},
    };
    for (const Case& c : cases) {
        text::setLanguage(c.language);
        EXPECT_EQ(text::cp866ToUtf8(
                      unitAndRangeText(text::utf8ToCp866(c.unitUtf8), c.min, c.max, c.width)),
                  c.expectedUtf8);
    }
    text::setLanguage(text::Language::russian);
}

} // namespace
} // namespace tolv::app
