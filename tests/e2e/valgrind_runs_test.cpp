// The three characteristic runs under valgrind, each through its tables, printing and
// the graph screen: no leak, no invalid access and no unreturned-memory line. A
// sanitized program cannot run under valgrind, so the sanitizer build skips this.
#include "tmux_session.h"

// GCC names the address sanitizer by a macro, clang only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define TOLV_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOLV_ADDRESS_SANITIZER 1
#endif
#endif

namespace tolv::e2e {
namespace {

constexpr int kSlow = 60000; // valgrind makes every step slow

TEST(ValgrindRuns, AllThreeRunsToTheGraphScreenWithoutLeakOrBadAccess) {
#if defined(TOLV_ADDRESS_SANITIZER)
    GTEST_SKIP() << "a sanitized program cannot run under valgrind";
#endif
    TOLV_REQUIRE_TOOLS("tmux");
    TOLV_REQUIRE_TOOLS("valgrind");
    ProgramFolder folder("valgrind_runs", {{"egavga.bgi", "egavga.bgi"}, {"alem.chr", "alem.chr"}});
    const fs::path log = folder.dir() / "valgrind.log";
    const fs::path paper = folder.dir() / "paper.txt";
    const std::string command =
        "TOLV_GRAPHICS=blocks TOLV_STARTUP_DELAY_MS=0 TOLV_PRINTER=" + paper.string() +
        " valgrind --leak-check=full --errors-for-leak-kinds=definite,indirect,possible "
        "--error-exitcode=99 --log-file=" +
        log.string() + " " + (folder.dir() / "tolv").string() + "; echo exit-code=$?";
    TmuxSession tmux("valgrind_runs", command);
    ASSERT_TRUE(tmux.started());
    auto step = [&](const std::string& keys, const std::string& expect) {
        if (!keys.empty()) tmux.keys(keys);
        return tmux.waitFor(expect, kSlow);
    };
    const std::string status = " Alt+X - Выход  F10 - Меню  F5 - Ввод данных";
    auto graphAndBack = [&] {
        tmux.keys("Enter");
        return tmux.waitGone(status, kSlow) && tmux.waitFor("ENTER - продолжение", kSlow) &&
               step("Enter", status) && tmux.waitGone("Текущая информация", kSlow);
    };

    ASSERT_TRUE(step("", "О программе")) << tmux.screen();
    ASSERT_TRUE(tmux.waitFor(status, kSlow));
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.waitGone("О программе", kSlow)) << tmux.screen();

    // F6 at given voltages: a refused value, the angle table, a printed table.
    ASSERT_TRUE(step("F6", "Выберите вид расчёта")) << tmux.screen();
    ASSERT_TRUE(step("Enter", "Сколько значений взять ?")) << tmux.screen();
    tmux.type("2");
    ASSERT_TRUE(step("Enter", "Введите значения напряжений")) << tmux.screen();
    tmux.type("9999");
    ASSERT_TRUE(step("Enter", "Недопустимое значение в строке 1")) << tmux.screen();
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.waitGone("Недопустимое значение в строке 1", kSlow)) << tmux.screen();
    tmux.keys("BSpace BSpace BSpace BSpace"); // the refused text stays as typed
    tmux.type("100");
    ASSERT_TRUE(step("Enter", "Сколько точек расчитывать ?")) << tmux.screen();
    tmux.type("4");
    ASSERT_TRUE(step("Enter", "Таблица соответствия угла заданному напряжению")) << tmux.screen();
    ASSERT_TRUE(step("Enter", "Внешние и ограничительная характеристики при Uз ="))
        << tmux.screen();
    ASSERT_TRUE(step("Right Right Enter", "Вы уверены ?")) << tmux.screen();
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.waitGone("Вы уверены ?", kSlow)) << tmux.screen();
    tmux.keys("Left Enter"); // "Дальше": the second curve
    ASSERT_TRUE(step("Enter", "Текущая информация")) << tmux.screen();
    ASSERT_TRUE(graphAndBack()) << tmux.screen();

    // F7 mode 2 at 600 A.
    ASSERT_TRUE(step("F7", "Расчет КПД = f(I)")) << tmux.screen();
    ASSERT_TRUE(step("Down Down Enter", "Введите значение тока")) << tmux.screen();
    tmux.type("600");
    ASSERT_TRUE(step("Enter", "f (U) при Iэ =")) << tmux.screen();
    ASSERT_TRUE(step("Enter", "Текущая информация")) << tmux.screen();
    ASSERT_TRUE(graphAndBack()) << tmux.screen();

    // F8 at 5 A against the control voltage, two-set converter.
    ASSERT_TRUE(step("F8", "Задайте ток нагрузки")) << tmux.screen();
    tmux.type("5");
    ASSERT_TRUE(step("Enter", "Регулировочная характеристика при Id =  5 А")) << tmux.screen();
    ASSERT_TRUE(step("Enter Enter Enter Enter", "На график вывести зависимость напряжения"))
        << tmux.screen();
    ASSERT_TRUE(step("Down Enter", "системы управления")) << tmux.screen();
    ASSERT_TRUE(step("Enter Enter Enter Enter", "На график вывести зависимость для"))
        << tmux.screen();
    ASSERT_TRUE(step("Down Enter", "Текущая информация")) << tmux.screen();
    ASSERT_TRUE(graphAndBack()) << tmux.screen();

    // Leaving; the question comes only after changed data.
    tmux.keys("M-x");
    if (!tmux.waitFor("exit-code=", 5000)) {
        ASSERT_TRUE(tmux.waitFor("Выйти из программы ?", kSlow)) << tmux.screen();
        tmux.keys("Enter");
    }
    ASSERT_TRUE(tmux.waitFor("exit-code=", kSlow)) << tmux.screen();
    const std::string s = tmux.screen();
    const std::string report = fileBytes(log);
    EXPECT_NE(s.find("exit-code=0"), std::string::npos) << s << "\n" << report;
    EXPECT_EQ(s.find("Потряно"), std::string::npos) << s;
    EXPECT_NE(report.find("ERROR SUMMARY: 0 errors"), std::string::npos) << report;
    EXPECT_NE(fileBytes(paper).find("Внешние и ограничительная"), std::string::npos);
}

} // namespace
} // namespace tolv::e2e
