// The key fuzzer's seed and regression inputs as scripted headless sessions: through
// the menus, the parameter and value dialogs, the file dialogs, all three runs with
// their tables, printing and graphs. In-process they are the sanitizer pass (in the
// sanitizer build); under valgrind (`tests_key_sessions --replay`, started by the
// second test) no leak, no invalid access, and all memory taken given back.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../../fuzz/key_session.h"
#include "app/shell/memory_accounting.h"
#include "common/file_bytes.h"
#include "common/required_tool.h"
#include "common/skip_status.h"

namespace {

namespace fs = std::filesystem;
using namespace tolv;

// Collects the inputs that replayAll plays: the regular files directly inside the two key folders,
// with subfolders neither entered nor listed.
std::vector<fs::path> sessionInputs() {
    std::vector<fs::path> inputs;
    for (const char* dir : {"fuzz/corpus/keys", "fuzz/regressions/keys"}) {
        // With an error code the iterator does not throw for a folder that cannot be opened; it
        // starts at its end, so that folder adds no inputs.
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(fs::path(TOLV_SOURCE_DIR) / dir, ec))
            if (e.is_regular_file()) inputs.push_back(e.path());
    }
    // Directory order is unspecified; sorting by full path makes repeated runs play the sessions
    // and print their faults in the same order.
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

// Plays every input in a scratch folder of its own; prints each fault and returns
// how many inputs broke a rule.
int replayAll(std::vector<std::string>* names = nullptr, int* pictures = nullptr) {
    const fs::path exeDir = fs::path(TOLV_BINARY).parent_path();
    draw::FontRegistry fonts;
    // A font that fails to load counts as one fault, so both callers fail even though no session
    // was played and `names` stays empty.
    const auto font = fonts.registerFile(exeDir / "alem.chr");
    if (!font.ok()) {
        std::fprintf(stderr, "no font: %s\n", font.why().c_str());
        return 1;
    }
    const fs::path scratch =
        fs::temp_directory_path() / ("tolv_key_sessions_" + std::to_string(::getpid()));
    // The loop moves the whole process into the scratch folder, so the old current folder is kept
    // for the way out.
    const fs::path before = fs::current_path();
    fs::create_directories(scratch);
    ::setenv("TOLV_PRINTER", (scratch / "paper.txt").c_str(), 1);
    int faults = 0;
    for (const fs::path& input : sessionInputs()) {
        fuzzing::resetScratch(scratch);
        fs::current_path(scratch);
        // Read before the first memory reading, so that the input's own buffer does not show up in
        // the difference taken after the session.
        const std::string bytes = fixtures::readFile(input);
        const std::int64_t taken = app::memory::bytesInUse();
        fuzzing::KeySessionResult r =
            fuzzing::playKeySession(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                    bytes.size(), fonts, *font, exeDir);
        const std::int64_t lost = app::memory::bytesInUse() - taken;
        // A fault reported by the session itself takes precedence over the memory count. Any
        // difference breaks the rule, a negative one too: 1000 bytes before and 1064 after give
        // "64 bytes not given back".
        if (r.fault.empty() && lost != 0) r.fault = std::to_string(lost) + " bytes not given back";
        if (!r.fault.empty()) {
            ++faults;
            std::fprintf(stderr, "%s: %s\n%s\n", input.filename().c_str(), r.fault.c_str(),
                         r.screen.c_str());
        }
        // Failed inputs are listed as well, so the size of `names` is the number of sessions
        // played.
        if (names) names->push_back(input.filename().string());
        if (pictures) *pictures += r.pictures;
    }
    // Leaves the scratch folder before deleting it, so the process does not stay in a removed
    // folder.
    fs::current_path(before);
    ::unsetenv("TOLV_PRINTER");
    fs::remove_all(scratch);
    return faults;
}

TEST(KeySessions, EveryInputKeepsTheRulesAndGivesBackItsMemory) {
    std::vector<std::string> names;
    int pictures = 0;
    EXPECT_EQ(replayAll(&names, &pictures), 0);
    // An empty input list would give 0 faults too; this minimum, counted over both folders
    // together, keeps such a run from passing.
    EXPECT_GE(names.size(), 10u) << "seed inputs missing under fuzz/corpus/keys";
    // The seeds take every run to its graphs.
    EXPECT_GE(pictures, 5);
}

// The screen rule of the sessions sees a number that is none in any spelling.
TEST(KeySessions, ScreenRuleFindsNotANumberAndInfinityInAnyCase) {
    // The last two cases guard against false alarms: an exponent's "e" and a word that merely ends
    // in "n" must pass.
    const struct {
        const char* text;
        bool fault;
    } cases[] = {{"-nan", true}, {"NaN", true},      {"inf", true},
                 {"-INF", true}, {"1.5e+02", false}, {"Uon", false}};
    for (const auto& c : cases) {
        tv::CellBuffer screen;
        // One cell per character from column 30 of row 12, so "-nan" takes columns 30 to 33.
        for (int i = 0; c.text[i] != '\0'; ++i)
            screen.set(30 + i, 12, tv::Cell{static_cast<std::uint8_t>(c.text[i]), 0x70});
        tv::HeadlessBackend backend;
        backend.write(screen);
        EXPECT_EQ(!fuzzing::screenFault(backend).empty(), c.fault) << c.text;
    }
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang's test sits in a nested #if because a compiler without __has_feature could not parse the
// call, even behind a defined() check.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// The running binary's own path, so valgrind replays exactly this build whatever the current
// folder or argv[0].
std::string selfPath() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).string();
}

TEST(KeySessionsUnderValgrind, NoLeakNoInvalidAccess) {
    if (kSanitized) GTEST_SKIP() << "a sanitized program cannot run under valgrind";
    TOLV_REQUIRE_TOOLS("valgrind");
    const fs::path log =
        fs::temp_directory_path() / ("tolv_key_sessions_" + std::to_string(::getpid()) + ".log");
    // Valgrind exits with 99 if it counted errors, otherwise with the replay's own 0 or 1. Still
    // reachable blocks are listed but are not errors; the "All heap blocks were freed" check below
    // catches them.
    const std::string command =
        "valgrind --leak-check=full --show-leak-kinds=all "
        "--errors-for-leak-kinds=definite,indirect,possible --error-exitcode=99 --log-file=" +
        log.string() + " " + selfPath() + " --replay >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // Read before the log is removed, because each check below prints the report on failure.
    const std::string report = fixtures::readFile(log);
    fs::remove(log);
    ASSERT_TRUE(WIFEXITED(status)) << report;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "99: valgrind found errors; 1: a session broke a rule\n"
                                      << report;
    EXPECT_NE(report.find("ERROR SUMMARY: 0 errors"), std::string::npos) << report;
    EXPECT_NE(report.find("All heap blocks were freed"), std::string::npos) << report;
}

} // namespace

int main(int argc, char** argv) {
    // Handled before GoogleTest starts, so the child under valgrind plays only the sessions and
    // never reaches the test that launched it.
    if (argc == 2 && std::string(argv[1]) == "--replay") {
        std::vector<std::string> names;
        int pictures = 0;
        const int faults = replayAll(&names, &pictures);
        std::printf("%zu sessions, %d graph pictures, %d faults\n", names.size(), pictures, faults);
        // Any number of faults becomes 1, so the count can never be mistaken for valgrind's 99.
        return faults == 0 ? 0 : 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return tolv::fixtures::skipStatus(RUN_ALL_TESTS());
}
