// The three characteristic runs in the real program in tmux, from the menu key to the
// graph screen (half blocks) and back to the idle desktop.
#include "tmux_session.h"

namespace tolv::e2e {
namespace {

// Checked in both directions: its absence shows that the graph has replaced the desktop, its
// return that the desktop is drawn again.
constexpr const char* kStatusLine = " Alt+X - Выход  F10 - Меню  F5 - Ввод данных";

// Gives each test a fresh program folder and terminal session, with the About box already
// dismissed, so a test body begins with its menu key.
class RunsInTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first because a skip or fatal failure here keeps the test body from running, so
        // the null folder_ and tmux_ are not dereferenced.
        TOLV_REQUIRE_TOOLS("tmux");
        // The running test's own name labels both folder and session, which keeps the tests of
        // this fixture apart.
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The list type is spelled out because make_unique cannot deduce a nested braced list.
        folder_ = std::make_unique<ProgramFolder>(
            name, std::initializer_list<std::pair<const char*, const char*>>{
                      {"egavga.bgi", "egavga.bgi"}, {"alem.chr", "alem.chr"}});
        const std::string command = "TOLV_GRAPHICS=blocks TOLV_STARTUP_DELAY_MS=0 TOLV_PRINTER=" +
                                    (folder_->dir() / "paper.txt").string() + " " +
                                    (folder_->dir() / "tolv").string() + "; echo exit-code=$?";
        tmux_ = std::make_unique<TmuxSession>(name, command);
        ASSERT_TRUE(tmux_->started());
        ASSERT_TRUE(tmux_->waitFor("О программе")) << tmux_->screen();
        tmux_->keys("Enter");
        ASSERT_TRUE(tmux_->waitGone("О программе")) << tmux_->screen();
    }
    // Returns the result instead of asserting, so that a failure stops the test body itself and
    // prints the screen there. Empty keys only wait. Expect text that the previous screen lacks,
    // or the old picture could satisfy the wait.
    bool step(const std::string& keys, const std::string& expect) {
        if (!keys.empty()) tmux_->keys(keys);
        return tmux_->waitFor(expect);
    }
    void type(const std::string& text) { tmux_->type(text); }
    // "Графики" from the final selection: the half-block picture fills the terminal,
    // Enter leaves it, and the idle desktop is drawn again.
    void graphAndBack() {
        // A failed ASSERT leaves only this helper, not the calling test, so the tests call it
        // last.
        ASSERT_TRUE(tmux_->waitFor("Текущая информация")) << tmux_->screen();
        tmux_->keys("Enter");
        // Must precede the wait for the same line below, which could otherwise match the desktop
        // from before the graph.
        ASSERT_TRUE(tmux_->waitGone(kStatusLine)) << tmux_->screen();
        ASSERT_TRUE(tmux_->waitFor("ENTER - продолжение")) << tmux_->screen();
        tmux_->keys("Enter");
        ASSERT_TRUE(tmux_->waitFor(kStatusLine)) << tmux_->screen();
        // One snapshot serves the four checks, so they judge the same moment.
        std::string s = tmux_->screen();
        EXPECT_EQ(s.find("Текущая информация"), std::string::npos) << s;
        EXPECT_EQ(s.find("РАСЧЕТ"), std::string::npos) << s;
        EXPECT_NE(s.find("  Исходные данные  Выбор характеристик"), std::string::npos) << s;
        EXPECT_NE(s.find("░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░"), std::string::npos) << s;
    }

    // Declared before tmux_, so it is destroyed after it: the session ends while its folder object
    // still exists.
    std::unique_ptr<ProgramFolder> folder_;
    std::unique_ptr<TmuxSession> tmux_;
};

TEST_F(RunsInTerminal, F6OneAngleOfThirtyDegreesWithTwentyFivePoints) {
    ASSERT_TRUE(step("F6", "Выберите вид расчёта")) << tmux_->screen();
    ASSERT_TRUE(step("Down Enter", "Сколько значений взять ?")) << tmux_->screen();
    type("1");
    ASSERT_TRUE(step("Enter", "Введите значение угла")) << tmux_->screen();
    // Nothing is typed for the angle: Enter accepts the offered value, which the table title then
    // shows as 30.000.
    ASSERT_TRUE(step("Enter", "Сколько точек расчитывать ?")) << tmux_->screen();
    type("25");
    ASSERT_TRUE(step("Enter", "Внешние и ограничительная характеристики при A= 30.000град"))
        << tmux_->screen();
    // End brings the table's last rows into view.
    ASSERT_TRUE(step("End", "│50 │1480    │")) << tmux_->screen();
    tmux_->keys("Enter");
    graphAndBack();
}

TEST_F(RunsInTerminal, F7ModeTwoAtSixHundredAmperesHasNineteenRows) {
    ASSERT_TRUE(step("F7", "Расчет КПД = f(I) для ряда значений A или Uзад")) << tmux_->screen();
    ASSERT_TRUE(step("Down Down Enter", "Введите значение тока")) << tmux_->screen();
    type("600");
    ASSERT_TRUE(step("Enter", "КПД , cos F , Nu , X , G = f (U) при Iэ = ")) << tmux_->screen();
    ASSERT_TRUE(step("End", "│19 │")) << tmux_->screen();
    // Means something only after End has shown row 19; before scrolling, row 20 could merely be
    // out of view.
    EXPECT_EQ(tmux_->screen().find("│20 │"), std::string::npos);
    tmux_->keys("Enter");
    graphAndBack();
}

TEST_F(RunsInTerminal, F8FiveAmperesAgainstControlVoltageForTwoSetConverter) {
    ASSERT_TRUE(step("F8", "Задайте ток нагрузки")) << tmux_->screen();
    type("5");
    ASSERT_TRUE(step("Enter", "Регулировочная характеристика при Id =  5 А")) << tmux_->screen();
    // Only the 5 A was typed; the program adds the tables at 19.6875, 592 and 1480 A itself.
    ASSERT_TRUE(step("Enter", "Регулировочная характеристика при Id = 19.6875 А"))
        << tmux_->screen();
    ASSERT_TRUE(step("Enter", "Регулировочная характеристика при Id = 592 А")) << tmux_->screen();
    ASSERT_TRUE(step("Enter", "Регулировочная характеристика при Id = 1480 А")) << tmux_->screen();
    ASSERT_TRUE(step("Enter", "На график вывести зависимость напряжения")) << tmux_->screen();
    // The four control-system tables, one per current.
    ASSERT_TRUE(step("Down Enter", "Id=5 , Uсм-10 В, Uопmax =10 В")) << tmux_->screen();
    // The same 19.6875 A appears here with three decimals, as 19.687 and not 19.688; the space and
    // comma after it pin that down.
    ASSERT_TRUE(step("Enter", "Id=19.687 , Uсм-10 В")) << tmux_->screen();
    ASSERT_TRUE(step("Enter", "Id=592 , Uсм-10 В")) << tmux_->screen();
    ASSERT_TRUE(step("Enter", "Id=1480 , Uсм-10 В")) << tmux_->screen();
    ASSERT_TRUE(step("Enter", "На график вывести зависимость для")) << tmux_->screen();
    ASSERT_TRUE(step("Down Enter", "для двухкомплектного преобразователя.")) << tmux_->screen();
    ASSERT_TRUE(tmux_->waitFor("Система управления:Uсм=")) << tmux_->screen();
    graphAndBack();
}

} // namespace
} // namespace tolv::e2e
