#pragma once
// One session of the interactive program driven by a byte string: each byte is a key,
// a typed character or a mouse click (see buildScript), played on the headless
// backend from the About dialog on; the graph screen draws into a canvas only. Shared
// by the key fuzzer and the replay of its inputs under valgrind.
//
//     resetScratch(folder);            // and make it the current folder
//     KeySessionResult r = playKeySession(bytes, size, fonts, font, driverDir);
//     if (!r.fault.empty()) ...        // r.screen shows where
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/runs/graphs.h"
#include "app/shell/application.h"
#include "draw/font_registry.h"
#include "draw/key_codes.h"
#include "engine/data_file.h"
#include "engine/parameter_set.h"
#include "plot/graph_unit.h"
#include "show/display.h"
#include "text/cp866.h"
#include "tv/headless_backend.h"
#include "tv/keys.h"

namespace tolv::fuzzing {

namespace fs = std::filesystem;

// Longer inputs are cut here: a script is bounded.
inline constexpr std::size_t kMaxEvents = 600;

// ---- the script ----

// Keys of the program, one byte each below 0x20.
inline constexpr tv::KeyCode kSpecialKeys[] = {
    tv::kbF2,   tv::kbF3,    tv::kbF5,    tv::kbF6,    tv::kbF7,    tv::kbF8,  tv::kbF10,
    tv::kbAltX, tv::kbEnter, tv::kbEnter, tv::kbEnter, tv::kbEsc,   tv::kbTab, tv::kbShiftTab,
    tv::kbUp,   tv::kbDown,  tv::kbLeft,  tv::kbRight, tv::kbHome,  tv::kbEnd, tv::kbPgUp,
    tv::kbPgDn, tv::kbBack,  tv::kbDel,   tv::kbIns,   tv::kbSpace, tv::kbF1,  tv::kbF4,
    tv::kbF9,   tv::kbEnter, tv::kbEsc,   tv::kbTab};
static_assert(sizeof kSpecialKeys / sizeof kSpecialKeys[0] == 32);

// Hot letters of the menus and dialogs, for Alt with a letter (bytes F0 ... FF); the
// Latin o is Alt+O, the parameter dialog's Ok.
inline constexpr std::string_view kHotLetters[] = {"И", "у", "С", "o", "В", "Э", "Р", "н",
                                                   "м", "к", "п", "Д", "Н", "О", "К", "Г"};

// Printable ASCII that may be typed: all but the letters a, f, i and n in either
// case, so that "nan" or "inf" on the screen can only come from the program.
inline bool typable(unsigned char c) {
    if (c < 0x20 || c > 0x7E) return false;
    const char lower = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower != 'a' && lower != 'f' && lower != 'i' && lower != 'n';
}

// Byte meanings: 00-1F a key of kSpecialKeys; 20-7F a typed character where typable,
// else Enter; 80-AF and E0-EF the code page 866 letter typed; B0-BF a mouse click at
// the next two bytes (odd: a double click); C0-DF a digit; F0-FF Alt with a hot letter.
inline void buildScript(const std::uint8_t* data, std::size_t size, tv::HeadlessBackend& backend,
                        const std::function<void()>& check) {
    std::size_t events = 0;
    for (std::size_t i = 0; i < size && events < kMaxEvents; ++i, ++events) {
        const unsigned char b = data[i];
        if (b < 0x20) {
            backend.key(kSpecialKeys[b]);
        } else if (b < 0x80) {
            if (typable(b))
                backend.type(std::string(1, static_cast<char>(b)));
            else
                backend.key(tv::kbEnter);
        } else if (b < 0xB0 || (b >= 0xE0 && b < 0xF0)) {
            backend.type(std::string(1, static_cast<char>(b)));
        } else if (b < 0xC0) {
            const int x = i + 1 < size ? data[i + 1] % tv::kScreenWidth : 0;
            const int y = i + 2 < size ? data[i + 2] % tv::kScreenHeight : 0;
            backend.click({x, y}, (b & 1) != 0);
            i += 2;
        } else if (b < 0xE0) {
            backend.type(std::string(1, static_cast<char>('0' + (b - 0xC0) % 10)));
        } else {
            const std::string letter = text::utf8ToCp866(kHotLetters[b & 0x0F]);
            const auto first = static_cast<std::uint8_t>(letter[0]);
            backend.key(first < 0x80 ? tv::altLatinKey(letter[0]) : tv::altKeyForLetter(first));
        }
        backend.then(check);
    }
}

// ---- the graph screen without a screen ----

// Shows nothing: the pictures stay in the canvas. Its keys are taken from the input,
// cycling, a few per showing, then Enter, so that every key loop ends.
// What the displays of a session were shown.
struct CanvasRecord {
    int pictures = 0;
    bool wrongSize = false;
};

class CanvasDisplay : public show::Display {
public:
    CanvasDisplay(const std::uint8_t* data, std::size_t size, std::size_t& cursor,
                  CanvasRecord& record)
        : data_(data), size_(size), cursor_(cursor), record_(record) {}
    std::string name() const override { return "canvas"; }
    void show(const draw::Canvas& canvas, const draw::Palette&) override {
        if (canvas.width() != 640 || canvas.height() != 350) record_.wrongSize = true;
        ++record_.pictures;
    }
    int readKey() override {
        if (!pending_.empty()) return pending_.pop();
        if (given_ >= 6 || size_ == 0) return draw::key::enter;
        ++given_;
        switch (data_[cursor_++ % size_] % 6) {
        case 0:
            pending_.push(draw::key::f5);
            return draw::key::extended;
        case 1:
            pending_.push(draw::key::f6);
            return draw::key::extended;
        case 2:
            return draw::key::plus;
        case 3:
            return draw::key::minus;
        case 4:
            return 'x';
        default:
            return draw::key::enter;
        }
    }
    void discardKeys() override {}

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t& cursor_;
    draw::KeyCodes pending_;
    CanvasRecord& record_;
    int given_ = 0;
};

// ---- the screen ----

// "nan" or "inf" in any letter case anywhere on the screen: the fault, or empty.
inline std::string screenFault(const tv::HeadlessBackend& backend) {
    for (int y = 0; y < tv::kScreenHeight; ++y) {
        std::string row = backend.row(y);
        for (char& c : row)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (row.find("nan") != std::string::npos || row.find("inf") != std::string::npos)
            return "not-a-number or infinity on the screen";
    }
    return {};
}

// ---- the scratch folder ----

// A fresh folder for each input, with a good data file, a refused one and a
// sub-folder, so that the file dialogs have something to show and read.
inline void resetScratch(const fs::path& folder) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
    engine::State state;
    engine::SetDefaultValues(state);
    std::ofstream(folder / "GOOD.TXT", std::ios::binary) << engine::dataFileBytes(state);
    std::ofstream(folder / "BROKE.TXT", std::ios::binary) << "Data file from Tolv\r\n1\r\n";
    fs::create_directories(folder / "SUB", ec);
}

// ---- the session ----

struct KeySessionResult {
    std::string fault;  // empty when the session kept every rule
    std::string screen; // the screen at the fault (UTF-8)
    int pictures = 0;   // graph pictures drawn
};

// Plays the session in the current folder with a fresh default parameter set.
inline KeySessionResult playKeySession(const std::uint8_t* data, std::size_t size,
                                       draw::FontRegistry& fonts, int font,
                                       const fs::path& driverDir) {
    KeySessionResult result;
    engine::State state;
    engine::SetDefaultValues(state);
    tv::HeadlessBackend backend;
    auto note = [&](const std::string& fault) {
        if (result.fault.empty() && !fault.empty()) {
            result.fault = fault;
            result.screen = backend.dump();
        }
    };
    buildScript(data, size, backend, [&] { note(screenFault(backend)); });

    plot::GraphUnit unit(fonts, font, driverDir);
    std::size_t graphKeys = 0;
    CanvasRecord canvas;
    app::ProgramEnvironment environment{driverDir, font, &fonts};
    environment.graphScreen = [&](engine::State& s, engine::TGraphSelect select) -> os::Result<> {
        s.run.GraphSelect = select;
        return app::showSelectedGraph(
            s, unit, std::make_unique<CanvasDisplay>(data, size, graphKeys, canvas));
    };
    {
        app::TProg prog(backend, state, environment);
        // Returns once every modal loop has ended (a hang is the caller's timeout):
        // the script ran out, or an accepted Alt+X ended the program first.
        prog.run();
        if (backend.isSuspended()) note("text screen left suspended after the graph screen");
    }
    if (canvas.wrongSize) note("graph canvas not 640 x 350");
    result.pictures = canvas.pictures;
    return result;
}

} // namespace tolv::fuzzing
