// The rule every test that needs an outside program follows: skipped where the
// program is missing (GoogleTest's skip, which CTest shows), failed instead under
// CI=true.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/required_tool.h"

namespace {

// Sets CI for the life of the object, and puts back what it was.
class CiVariable {
public:
    explicit CiVariable(const char* value) {
        if (const char* old = std::getenv("CI")) old_ = old, hadOld_ = true;
        if (value)
            ::setenv("CI", value, 1);
        else
            ::unsetenv("CI");
    }
    ~CiVariable() {
        if (hadOld_)
            ::setenv("CI", old_.c_str(), 1);
        else
            ::unsetenv("CI");
    }

private:
    std::string old_;
    bool hadOld_ = false;
};

void needsAMissingTool() {
    TOLV_REQUIRE_TOOLS("/bin/sh", "tolv-no-such-tool");
}

TEST(RequiredTool, NamesTheMissingOnes) {
    EXPECT_EQ(tolv::fixtures::missingTools({"/bin/sh", "tolv-no-such-tool", "tolv-nor-this"}),
              "tolv-no-such-tool tolv-nor-this");
    EXPECT_EQ(tolv::fixtures::missingTools({"/bin/sh"}), "");
}

TEST(RequiredTool, AMissingToolFailsUnderCi) {
    const struct {
        const char* ci;
        bool underCi;
    } cases[] = {{"true", true}, {"1", true}, {"false", false}, {"", false}, {nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ci ? c.ci : "CI unset");
        CiVariable ci(c.ci);
        EXPECT_EQ(tolv::fixtures::underCi(), c.underCi);
    }
    CiVariable ci("true");
    EXPECT_FATAL_FAILURE(needsAMissingTool(), "not installed: tolv-no-such-tool");
}

} // namespace
