#pragma once
// A backend for tests: plays a script of events, keeps the screen it was given for
// inspection, and reports Exhausted once the script has run out, which ends every
// modal loop and the application. Script steps can also be checks that run at their
// turn, when everything before them has been handled and the screen redrawn.
#include <deque>
#include <functional>
#include <string_view>

#include "tv/backend.h"

namespace tolv::tv {

class HeadlessBackend : public Backend {
public:
    HeadlessBackend();

    // Script.
    void push(const Event& event);
    void key(KeyCode code) { push(Event::keyDown(code)); }
    // Types each byte (code page 866) as a character key.
    void type(std::string_view cp866);
    void click(Point where, bool doubleClick = false);
    void command(Command c) { push(Event::commandEvent(c)); }
    // Runs `check` when the script gets there (the screen is up to date then).
    void then(std::function<void()> check);
    size_t pending() const { return script_.size(); }

    // Inspection.
    const CellBuffer& screen() const { return screen_; }
    std::string row(int y) const { return screen_.rowText(y); }
    uint8_t attrAt(int x, int y) const { return screen_.at(x, y).attr; }
    uint8_t charAt(int x, int y) const { return screen_.at(x, y).ch; }
    // The screen in UTF-8, one line per row, for failure messages.
    std::string dump() const { return screen_.dumpUtf8(); }
    Point cursorPos() const { return cursor_; }
    bool cursorVisible() const { return cursorVisible_; }
    bool isSuspended() const { return suspended_; }
    int suspendCount() const { return suspends_; }
    int resumeCount() const { return resumes_; }
    int writeCount() const { return writes_; }
    int beepCount() const { return beeps_; }

    Point size() const override { return {kScreenWidth, kScreenHeight}; }
    void write(const CellBuffer& screen) override;
    void setCursor(Point where, bool visible) override;
    void flush() override {}
    bool nextEvent(Event& event, int timeoutMs) override;
    void suspend() override;
    void resume() override;
    void beep() override { ++beeps_; }

private:
    struct Step {
        Event event;
        std::function<void()> check;
    };
    std::deque<Step> script_;
    CellBuffer screen_;
    Point cursor_;
    bool cursorVisible_ = false;
    bool suspended_ = false;
    int suspends_ = 0;
    int resumes_ = 0;
    int writes_ = 0;
    int beeps_ = 0;
};

} // namespace tolv::tv
