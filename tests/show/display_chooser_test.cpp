// Which display the graph screen gets, and what happens when none opens.
#include "show/display_chooser.h"
#include "text/catalogue.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <sys/wait.h>
#include <unistd.h>

namespace tolv::show {
namespace {

using Backend = DisplayChooser::Backend;

// One row of the planning table: the forced value and the presence of a window system go in, the
// exact order of attempts and whether a note is due come out. The tests after the table check the
// wording of the notices in both languages and, in forked child processes, the reasons reported
// when no display opens.
struct PlanCase {
    const char* name;
    std::string forced;
    bool windowSystem;
    std::vector<Backend> attempts;
    bool note;
};

class PlansBackends : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlansBackends, InTheOrderOfTheRules) {
    const auto& c = GetParam();
    const auto plan = DisplayChooser::plan({c.forced, c.windowSystem});
    EXPECT_EQ(plan.attempts, c.attempts);
    // Works in both directions: a missing note fails, and so does a note on a plan that needs
    // none.
    EXPECT_EQ(!plan.note.empty(), c.note) << plan.note;
    // A note names the value and speaks the screen's language.
    if (c.note) {
        // The Russian wording below is expected although this test sets no language, so a test
        // that switches it must switch back.
        EXPECT_NE(plan.note.find("TOLV_GRAPHICS=" + c.forced + ":"), std::string::npos);
        EXPECT_NE(plan.note.find("вывода графики нет"), std::string::npos) << plan.note;
    }
}

TEST(DisplayChooser, ForcedBackendNoticeIsInTheScreensLanguage) {
    const struct {
        Backend backend;
        const char* russian;
        const char* english;
    } cases[] = {
        {Backend::sdl, "окно SDL не открылось", "the SDL window did not open"},
        {Backend::kitty, "терминал не отвечает на запрос графики kitty",
         "the terminal does not answer the kitty graphics query"},
        {Backend::sixel, "терминал не сообщает о графике sixel",
         "the terminal does not report sixel graphics"},
        {Backend::blocks, "терминал не открылся", "the terminal did not open"},
    };
    for (const text::Language language : {text::Language::russian, text::Language::english}) {
        const bool english = language == text::Language::english;
        text::setLanguage(language);
        for (const auto& c : cases) {
            const std::string forced = DisplayChooser::name(c.backend);
            EXPECT_EQ(DisplayChooser::forcedNotice(forced, c.backend),
                      "TOLV_GRAPHICS=" + forced + ": " + (english ? c.english : c.russian));
        }
        // Planned inside the loop, so that the note is made under the language just set. Only its
        // beginning is compared; what follows is left open.
        const std::string unknown = DisplayChooser::plan({"vga", false}).note;
        EXPECT_EQ(unknown.starts_with("TOLV_GRAPHICS=vga: " +
                                      std::string(english ? "there is no such graphics output"
                                                          : "такого вывода графики нет")),
                  true)
            << unknown;
    }
    // Reached even after a failed check, since the loop uses EXPECT and not ASSERT. Other tests
    // here rely on Russian.
    text::setLanguage(text::Language::russian);
}

constexpr Backend sdl = Backend::sdl, kitty = Backend::kitty, sixel = Backend::sixel,
                  blocks = Backend::blocks;

// The usual order is sdl, kitty, sixel, blocks, with sdl left out when there is no window system.
// A forced backend moves to the front and the others keep their order: sixel without a window
// system gives sixel, kitty, blocks. Forcing sdl brings it in even then. An unknown value changes
// nothing in the order but adds the note.
INSTANTIATE_TEST_SUITE_P(
    Plans, PlansBackends,
    ::testing::Values(
        PlanCase{"WindowSystem", "", true, {sdl, kitty, sixel, blocks}, false},
        PlanCase{"TerminalOnly", "", false, {kitty, sixel, blocks}, false},
        PlanCase{"ForcedBlocks", "blocks", true, {blocks, sdl, kitty, sixel}, false},
        PlanCase{"ForcedSixel", "sixel", false, {sixel, kitty, blocks}, false},
        PlanCase{"ForcedKitty", "kitty", false, {kitty, sixel, blocks}, false},
        PlanCase{"ForcedSdlWithoutDisplay", "sdl", false, {sdl, kitty, sixel, blocks}, false},
        PlanCase{"UnknownValue", "vga", false, {kitty, sixel, blocks}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a terminal and without a working SDL, opening reports every reason and
// gives no display; nothing crashes.
TEST(DisplayChooser, NoBackendOpeningIsAnErrorNotACrash) {
    // The child gives up its terminal and changes its environment without touching the test
    // process. It leaves through _exit, so it neither runs the remaining tests nor flushes output
    // inherited from the parent a second time.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::setsid(); // no controlling terminal any more
        ::setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
        // Forcing sdl puts it among the attempts although no window system is reported, so its
        // reason must appear as well.
        auto result = DisplayChooser::open({"sdl", false});
        // Exit code 1 means that a display opened after all, 2 that an expected reason is missing.
        if (result) ::_exit(1);
        const bool all = result.why().find("sdl:") != std::string::npos &&
                         result.why().find("sixel:") != std::string::npos &&
                         result.why().find("blocks:") != std::string::npos;
        ::_exit(all ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A child killed by a signal fails here, which is how a crash is told from a wrong answer.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Without the SDL2 library the reasons say so, in words a user can act on.
TEST(DisplayChooser, MissingSdlLibraryIsNamedInTheReasons) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::setsid();
        DisplayChooser::Environment environment;
        environment.forced = "sdl";
        environment.hasWindowSystem = true;
        // A name that no library is expected to have makes loading fail even on a machine with
        // SDL2 installed.
        environment.sdlLibrary = "libSDL2-tolv-missing.so.0";
        auto result = DisplayChooser::open(environment);
        if (result) ::_exit(1);
        // The child inherits the language in force at the fork, hence the Russian words before the
        // loader's English detail.
        const bool named =
            result.why().find("sdl: SDL2 не установлена: the library libSDL2-tolv-missing.so.0 "
                              "cannot be loaded") != std::string::npos;
        ::_exit(named ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
} // namespace tolv::show
