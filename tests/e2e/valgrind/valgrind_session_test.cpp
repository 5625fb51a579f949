// A scripted session through every dialog of the shell under valgrind: no leak, no
// invalid access, no lost-memory line. A sanitizer build cannot run under valgrind;
// CTest keeps this test out of it by its label.
#include "../tmux_session.h"

namespace tolv::e2e {
namespace {

constexpr int kSlow = 60000; // valgrind makes every step slow

TEST(ValgrindSession, EveryDialogOpensAndClosesWithoutLeakOrBadAccess) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a sanitized program cannot run under valgrind";
#endif
    TOLV_REQUIRE_TOOLS("tmux");
    TOLV_REQUIRE_TOOLS("valgrind");
    ProgramFolder folder("valgrind", {{"egavga.bgi", "egavga.bgi"}, {"alem.chr", "alem.chr"}});
    const fs::path log = folder.dir() / "valgrind.log";
    const std::string command = "TOLV_STARTUP_DELAY_MS=0 valgrind --leak-check=full "
                                "--errors-for-leak-kinds=definite,indirect,possible "
                                "--error-exitcode=99 --log-file=" +
                                log.string() + " " + (folder.dir() / "tolv").string() +
                                "; echo exit-code=$?; sleep 600";
    TmuxSession tmux("valgrind", command);
    ASSERT_TRUE(tmux.started());
    auto step = [&](const std::string& keys, const std::string& expect) {
        if (!keys.empty()) tmux.keys(keys);
        return tmux.waitFor(expect, kSlow);
    };
    auto gone = [&](const std::string& keys, const std::string& text) {
        if (!keys.empty()) tmux.keys(keys);
        return tmux.waitGone(text, kSlow);
    };

    ASSERT_TRUE(step("", "О программе")) << tmux.screen();
    ASSERT_TRUE(gone("Enter", "О программе")) << tmux.screen();
    // Parameter dialog: value dialog, both error dialogs, the voltage message, Cancel.
    ASSERT_TRUE(step("F5", "Ввод параметров")) << tmux.screen();
    ASSERT_TRUE(step("Enter", "Смена значения")) << tmux.screen();
    tmux.type("x");
    ASSERT_TRUE(step("Enter", "Недопустимый символ !!!")) << tmux.screen();
    ASSERT_TRUE(gone("Enter", "Недопустимый символ !!!")) << tmux.screen();
    tmux.keys("BSpace"); // the refused "x" stays in the line
    tmux.type("5000");
    ASSERT_TRUE(step("Enter", "между -999.99 и 999.99 !")) << tmux.screen();
    ASSERT_TRUE(gone("Enter", "между -999.99 и 999.99 !")) << tmux.screen();
    ASSERT_TRUE(gone("Escape", "Смена значения")) << tmux.screen();
    for (int i = 0; i < 15; ++i) tmux.keys("Down");
    ASSERT_TRUE(step("Enter", "Смена значения")) << tmux.screen();
    tmux.type("15");
    ASSERT_TRUE(step("Enter", "│ 15")) << tmux.screen();
    ASSERT_TRUE(step("M-o", "Внимание !!!")) << tmux.screen();
    ASSERT_TRUE(gone("Enter", "Внимание !!!")) << tmux.screen();
    ASSERT_TRUE(gone("Escape", "Ввод параметров")) << tmux.screen();
    // The reset question, answered Yes.
    ASSERT_TRUE(step("F10", "Исходные данные")) << tmux.screen();
    ASSERT_TRUE(step("Enter", "Значения по умолчанию")) << tmux.screen();
    ASSERT_TRUE(step("Down Enter", "Старые данные будут утеряны !")) << tmux.screen();
    ASSERT_TRUE(gone("Enter", "Старые данные будут утеряны !")) << tmux.screen();
    // Writing twice: the second time over the file, with its question.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(step("F2", "Записать файл")) << tmux.screen();
        tmux.type("V.DAT");
        if (i == 1) {
            ASSERT_TRUE(step("Enter", "Перепмсать ?")) << tmux.screen();
        }
        ASSERT_TRUE(step("Enter", "Файл записан")) << tmux.screen();
        ASSERT_TRUE(gone("Enter", "Файл записан")) << tmux.screen();
    }
    // Reading: a missing file first, then the written one.
    ASSERT_TRUE(step("F3", "Считать файл")) << tmux.screen();
    tmux.type("NONE.DAT");
    ASSERT_TRUE(step("Enter", "Такой файл не существует")) << tmux.screen();
    ASSERT_TRUE(step("Enter", "Считать файл")) << tmux.screen();
    tmux.type("V.DAT");
    ASSERT_TRUE(step("Enter", "Файл считан")) << tmux.screen();
    ASSERT_TRUE(gone("Enter", "Файл считан")) << tmux.screen();
    // Confirmed parameters, then the question before leaving: No, then Yes.
    ASSERT_TRUE(step("F5", "Ввод параметров")) << tmux.screen();
    ASSERT_TRUE(gone("M-o", "Ввод параметров")) << tmux.screen();
    ASSERT_TRUE(step("M-x", "Выйти из программы ?")) << tmux.screen();
    ASSERT_TRUE(gone("Tab Enter", "Выйти из программы ?")) << tmux.screen();
    ASSERT_TRUE(step("M-x", "Выйти из программы ?")) << tmux.screen();
    ASSERT_TRUE(step("Enter", "exit-code=")) << tmux.screen();

    const std::string s = tmux.screen();
    const std::string report = fileBytes(log);
    EXPECT_NE(s.find("exit-code=0"), std::string::npos) << s << "\n" << report;
    EXPECT_EQ(s.find("Потряно"), std::string::npos) << s;
    EXPECT_NE(report.find("ERROR SUMMARY: 0 errors"), std::string::npos) << report;
}

} // namespace
} // namespace tolv::e2e
