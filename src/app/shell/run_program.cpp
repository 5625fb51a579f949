#include "app/shell/run_program.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "app/shell/application.h"
#include "app/shell/folders.h"
#include "app/shell/memory_accounting.h"
#include "draw/data_files.h"
#include "draw/font_registry.h"
#include "engine/parameter_set.h"
#include "text/catalogue.h"
#include "text/cp866.h"
#include "tv/terminal_backend.h"
#include "tv/terminal_error.h"

namespace tolv::app {

using namespace text::literals;

namespace fs = std::filesystem;

namespace {

constexpr int kDefaultDelayMs = 1000;

// One console line; the console takes UTF-8.
void consoleLine(const std::string& utf8) {
    std::fputs(utf8.c_str(), stdout);
    std::fputs("\r\n", stdout);
}

void emergencyExit(const char* upperName) {
    consoleLine(text::cp866ToUtf8("Недоступен файл "_tr) + upperName + " !!!");
    consoleLine(text::cp866ToUtf8("Аварийный выход."_tr));
    std::fflush(stdout);
}

// The file found at start-up, if it can be opened for reading; its size is taken and
// not used. A missing one's folders go to stderr, beside the console lines.
bool canOpen(const std::optional<fs::path>& found, const std::string& missing) {
    if (!found) {
        std::fprintf(stderr, "tolv: %s\n", missing.c_str());
        return false;
    }
    std::ifstream file(*found, std::ios::binary | std::ios::ate);
    if (!file) {
        std::fprintf(stderr, "tolv: cannot open %s: %s\n", found->c_str(), std::strerror(errno));
        return false;
    }
    (void)file.tellg();
    return static_cast<bool>(file);
}

int startupDelayMs() {
    const char* text = std::getenv("TOLV_STARTUP_DELAY_MS");
    if (!text || !*text) return kDefaultDelayMs;
    char* end = nullptr;
    long ms = std::strtol(text, &end, 10);
    if (*end != '\0' || ms < 0 || ms > 60000) return kDefaultDelayMs;
    return static_cast<int>(ms);
}

} // namespace

int runProgram() {
    memory::startCounting();
    // The executable's folder, as the system knows it, and the folder started from.
    std::error_code ec;
    const std::optional<fs::path> exeDir = draw::executableFolder(ec);
    if (!exeDir) {
        std::fprintf(stderr, "tolv: cannot find the program's folder: %s\n", ec.message().c_str());
        return ec.value() ? ec.value() : 1;
    }
    const fs::path ExeDir = *exeDir;
    std::error_code startError;
    const fs::path startFolder = fs::current_path(startError);
    // The working folder: the program's own when it is the user's, else the one
    // started from (see shell/folders.h), which must then still be there.
    const ProgramFolders folders = locateProgramFolders(ExeDir, startFolder);
    if (folders.workDir.empty()) {
        std::fprintf(stderr, "tolv: cannot find the current folder: %s\n",
                     startError.message().c_str());
        return startError.value() ? startError.value() : 1;
    }
    if (folders.worksInProgramFolder && ::chdir(ExeDir.c_str()) != 0) {
        const int err = errno;
        std::fprintf(stderr, "tolv: cannot change to %s: %s\n", ExeDir.c_str(), std::strerror(err));
        return err;
    }

    if (!canOpen(folders.driver, folders.driverMissing)) {
        emergencyExit("EGAVGA.BGI");
        return 1;
    }
    consoleLine(text::cp866ToUtf8("Инициализация "_tr) + "EGAVGA.BGI");
    if (!canOpen(folders.font, folders.fontMissing)) {
        emergencyExit("ALEM.CHR");
        return 1;
    }
    consoleLine(text::cp866ToUtf8("Инициализация "_tr) + "ALEM.CHR");

    draw::FontRegistry fonts;
    const os::Result<int> font = fonts.registerFile(*folders.font);
    if (!font.ok()) {
        // A font file that opens but is no font cannot draw a single graph.
        std::fprintf(stderr, "tolv: %s\n", font.why().c_str());
        emergencyExit("ALEM.CHR");
        return 1;
    }
    const int GraphicsFont = *font;

    consoleLine(text::cp866ToUtf8("Инициализация завершена."_tr));
    consoleLine(
        text::cp866ToUtf8("TOLV 2.1: расчёт характеристик тиристорного преобразователя"_tr) + "\a");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::milliseconds(startupDelayMs()));

    // Memory in use from here on must all be given back by the end.
    const std::int64_t oldmem = memory::bytesInUse();
    auto state = std::make_unique<engine::State>();
    engine::SetDefaultValues(*state);
    int exitCode = 0;
    try {
        tv::TerminalBackend terminal; // the alternate screen keeps the console as it was
        ProgramEnvironment environment{ExeDir, GraphicsFont, &fonts};
        environment.WorkDir = folders.workDir;
        environment.DataDir = folders.driver->parent_path();
        TProg Prog(terminal, *state, environment);
        Prog.run();
    } catch (const tv::TerminalError& e) {
        std::fprintf(stderr, "tolv: %s\n", e.what());
        exitCode = 1;
    }
    state.reset();

    const std::string lost = memory::lostMemoryLine(memory::bytesInUse() - oldmem);
    if (!lost.empty()) consoleLine(lost);
    std::fflush(stdout);
    return exitCode;
}

} // namespace tolv::app
