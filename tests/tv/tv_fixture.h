#pragma once
// A headless application for the tests: script keys into `input`, run, look at
// `input.screen()`. Screen dumps in failure messages come from screenText().
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "text/cp866.h"
#include "tv/application.h"
#include "tv/desktop.h"
#include "tv/headless_backend.h"

namespace tolv::tv::testing {

// One row of the screen in UTF-8.
inline std::string rowUtf8(const HeadlessBackend& b, int y) {
    return text::cp866ToUtf8(b.row(y));
}

// A cp866 text from UTF-8 source.
inline std::string cp(const char* utf8) {
    return text::utf8ToCp866(utf8);
}

class TvTest : public ::testing::Test {
protected:
    HeadlessBackend input;
    Application app{input};

    std::string screenText() const { return "\n" + input.dump(); }
    // Paints the application now (outside any modal loop) and returns the screen buffer.
    const CellBuffer& paint() {
        app.paint();
        return app.screen();
    }
};

} // namespace tolv::tv::testing
