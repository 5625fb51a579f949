#pragma once
// A run of the program headlessly: the application on a scripted backend, the default
// parameter set, a printer writing into a temporary file, and a graph screen that
// only records what it was asked to show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/runs/run_context.h"
#include "common/scratch_folder.h"
#include "engine/parameter_set.h"
#include "screen_check.h"
#include "tv/application.h"
#include "tv/headless_backend.h"

namespace tolv::app::testing {

// The scripted backend that also keeps every picture written to the terminal, so
// that windows shown only while the program computes (and gone before the next key)
// can be seen.
class FrameRecordingBackend : public tv::HeadlessBackend {
public:
    void write(const tv::CellBuffer& screen) override {
        tv::HeadlessBackend::write(screen);
        frames_.push_back(screen);
    }
    const std::vector<tv::CellBuffer>& frames() const { return frames_; }

private:
    std::vector<tv::CellBuffer> frames_;
};

class RunFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = tolv::fixtures::freshScratchFolder("tolv_run");
        paper_ = dir_ / "paper.txt";
        ::setenv("TOLV_PRINTER", paper_.c_str(), 1);
        engine::SetDefaultValues(state_);
        childrenBefore_ = app_.children().size();
    }
    void TearDown() override {
        ::unsetenv("TOLV_PRINTER");
        tolv::fixtures::removeScratchFolder(dir_);
    }

    // Types a text (UTF-8) and presses Enter.
    void enter(std::string_view utf8) {
        backend_.type(cp866(utf8));
        backend_.key(tv::kbEnter);
    }
    void key(tv::KeyCode k) { backend_.key(k); }
    void check(std::function<void()> f) { backend_.then(std::move(f)); }

    // Sentinels after the point where a run must have ended: keys that any further
    // dialog would take.
    static constexpr int kSentinels = 2;
    void pushSentinels() {
        for (int i = 0; i < kSentinels; ++i) backend_.key(tv::kbEsc);
    }
    // The run is over and has left nothing on the screen's front.
    void expectEndedAtSentinels() {
        EXPECT_EQ(backend_.pending(), static_cast<size_t>(kSentinels))
            << "a dialog after the end point took script steps\n"
            << backend_.dump();
        EXPECT_EQ(app_.children().size(), childrenBefore_) << "header or wait window left";
    }

    // The wait window at its place, (10, 10)-(70, 17) of the screen, with its two lines.
    static bool waitWindowIn(const tv::CellBuffer& frame) {
        return frame.rowText(12).substr(25, 30) == cp866("РАССЧИТЫВАЮТСЯ  ХАРАКТЕРИСТИКИ") &&
               frame.rowText(14).substr(29, 21) == cp866("ПОЖАЛУЙСТА  ПОДОЖДИТЕ");
    }
    // What the written pictures showed in turn: "wait" for the wait window, or the first
    // of `captions` found in the picture; a repeat of the same is listed once. A picture
    // with the wait window and a caption at once is listed as "both".
    std::vector<std::string> shownInTurn(const std::vector<std::string>& captions) const {
        std::vector<std::string> seen;
        for (const tv::CellBuffer& frame : backend_.frames()) {
            std::string what;
            for (const std::string& caption : captions)
                for (int y = 0; y < tv::kScreenHeight && what.empty(); ++y)
                    if (frame.rowText(y).find(cp866(caption)) != std::string::npos) what = caption;
            if (waitWindowIn(frame)) what = what.empty() ? "wait" : "both";
            if (!what.empty() && (seen.empty() || seen.back() != what)) seen.push_back(what);
        }
        return seen;
    }

    std::filesystem::path dir_, paper_;
    FrameRecordingBackend backend_;
    tv::Application app_{backend_};
    engine::State state_;
    Printer printer_{std::filesystem::temp_directory_path()};
    std::vector<engine::TGraphSelect> graphsShown_;
    bool graphScreenOpens_ = true;
    RunContext run_{app_, state_, printer_,
                    [this](engine::State&, engine::TGraphSelect select) -> os::Result<> {
                        graphsShown_.push_back(select);
                        if (!graphScreenOpens_) return os::failure("no display");
                        return os::done();
                    }};
    size_t childrenBefore_ = 0;
};

} // namespace tolv::app::testing
