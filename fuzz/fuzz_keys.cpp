// Random key sequences (and mouse clicks) fed to the whole program from its desktop,
// on the headless backend: menus, the parameter and value dialogs, the file dialogs,
// the three runs with their tables, printing and the graph screen. The program never
// crashes, never shows "nan" or "inf", and its modal loops all end when the script
// runs out (a hang is the fuzzer's timeout).
//
// Nothing leaves the scratch folder: the program's current folder is a fresh scratch
// folder for every input, the printer is a file in it, the graph screen draws into a
// canvas only, and the process may write (and list folders) nowhere else than there
// and in the fuzzer's first corpus folder and its artifact folder (Landlock).
#include <fcntl.h>
#include <linux/landlock.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "draw/font_registry.h"
#include "key_session.h"

// Older kernel headers lack it; the number is the kernel's (Landlock ABI 3).
#ifndef LANDLOCK_ACCESS_FS_TRUNCATE
#define LANDLOCK_ACCESS_FS_TRUNCATE (1ULL << 14)
#endif

namespace {

namespace fs = std::filesystem;
using namespace tolv;

fs::path g_scratch;
draw::FontRegistry* g_fonts = nullptr;
int g_font = 0;

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "fuzz_keys: %s\n%s\n", what, detail.c_str());
    std::abort();
}

// Where the process may write (and list), and where it may only list folders.
struct Confinement {
    std::vector<fs::path> writable;
    std::vector<fs::path> listable;
};

bool allowBeneath(int ruleset, const fs::path& dir, std::uint64_t access) {
    const int fd = ::open(dir.c_str(), O_PATH | O_CLOEXEC);
    if (fd < 0) return true; // nothing there to allow
    landlock_path_beneath_attr beneath{};
    beneath.allowed_access = access;
    beneath.parent_fd = fd;
    const bool ok =
        ::syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &beneath, 0) == 0;
    ::close(fd);
    return ok;
}

// Lets the process write and list folders only where `c` says.
bool confine(Confinement c) {
    const long abi =
        ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    if (abi < 1) return false;
    std::uint64_t handled = LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_READ_DIR |
                            LANDLOCK_ACCESS_FS_REMOVE_DIR | LANDLOCK_ACCESS_FS_REMOVE_FILE |
                            LANDLOCK_ACCESS_FS_MAKE_CHAR | LANDLOCK_ACCESS_FS_MAKE_DIR |
                            LANDLOCK_ACCESS_FS_MAKE_REG | LANDLOCK_ACCESS_FS_MAKE_SOCK |
                            LANDLOCK_ACCESS_FS_MAKE_FIFO | LANDLOCK_ACCESS_FS_MAKE_BLOCK |
                            LANDLOCK_ACCESS_FS_MAKE_SYM;
    if (abi >= 2) handled |= LANDLOCK_ACCESS_FS_REFER;
    if (abi >= 3) handled |= LANDLOCK_ACCESS_FS_TRUNCATE;
    landlock_ruleset_attr attr{};
    attr.handled_access_fs = handled;
    // Only the first field: older kernels know no more of the structure.
    const int ruleset = static_cast<int>(
        ::syscall(SYS_landlock_create_ruleset, &attr, sizeof attr.handled_access_fs, 0));
    if (ruleset < 0) return false;
    // The leak checker lists the process's threads at exit.
    c.listable.push_back(fs::path("/proc") / std::to_string(::getpid()) / "task");
    bool ok = true;
    for (const fs::path& dir : c.writable) ok = ok && allowBeneath(ruleset, dir, handled);
    for (const fs::path& dir : c.listable)
        ok = ok && allowBeneath(ruleset, dir, LANDLOCK_ACCESS_FS_READ_DIR);
    ok = ok && ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         ::syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
    ::close(ruleset);
    return ok;
}

// The arguments with every path made absolute, since each input runs in the scratch
// folder; and the folders the fuzzer itself uses: it writes its first corpus folder
// (new inputs go there only) and where artifacts go, and lists the other corpus
// folders. Without an artifact place they would go to the current folder; one in the
// temporary folder is added instead.
Confinement absoluteArguments(int* argc, char*** argv) {
    static std::vector<std::string> words;
    static std::vector<char*> args;
    Confinement folders;
    bool hasArtifactPlace = false;
    bool corpusSeen = false;
    words.assign(*argv, *argv + *argc);
    for (std::size_t i = 1; i < words.size(); ++i) {
        std::string& word = words[i];
        std::error_code ec;
        if (word.empty()) continue;
        if (word[0] != '-') {
            const fs::path path = fs::absolute(word);
            if (fs::is_directory(path, ec)) {
                (corpusSeen ? folders.listable : folders.writable).push_back(path);
                corpusSeen = true;
            }
            word = path.string();
            continue;
        }
        for (std::string_view flag : {"-artifact_prefix=", "-exact_artifact_path=", "-dict="}) {
            if (word.rfind(flag, 0) != 0) continue;
            const std::string value = word.substr(flag.size());
            // A prefix ending in "/" names a folder; otherwise the name's start.
            std::string absolute = fs::absolute(value).string();
            if (!value.empty() && value.back() == '/' && absolute.back() != '/') absolute += '/';
            word = std::string(flag) + absolute;
            if (flag == "-dict=") break;
            hasArtifactPlace = true;
            folders.writable.push_back(fs::path(absolute).parent_path());
        }
    }
    if (!hasArtifactPlace) {
        const fs::path place = fs::temp_directory_path() / "tolv_fuzz_keys_artifacts";
        fs::create_directories(place);
        folders.writable.push_back(place);
        words.insert(words.begin() + 1, "-artifact_prefix=" + place.string() + "/");
        std::fprintf(stderr, "fuzz_keys: artifacts go to %s/\n", place.c_str());
    }
    args.clear();
    for (std::string& w : words) args.push_back(w.data());
    *argc = static_cast<int>(args.size());
    args.push_back(nullptr);
    *argv = args.data();
    return folders;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Confinement folders = absoluteArguments(argc, argv);
    fs::path parent = fs::temp_directory_path() / "tolv_fuzz_keys";
    std::string lower = parent.string();
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    if (lower.find("nan") != std::string::npos || lower.find("inf") != std::string::npos) {
        // The folder's name is on the file dialog's screen.
        parent = fs::path("/tmp") / "tolv_fuzz_keys";
    }
    g_scratch = parent / std::to_string(::getpid());
    fs::remove_all(g_scratch);
    fs::create_directories(g_scratch);
    folders.writable.push_back(g_scratch);
    // Scratch folders of fuzzers that have ended go now (this one's stays after a
    // crash, with what the input did).
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(parent, ec)) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") == std::string::npos &&
            ::kill(static_cast<pid_t>(std::stol(pid)), 0) != 0 && errno == ESRCH)
            fs::remove_all(entry.path(), ec);
    }

    static draw::FontRegistry fonts;
    const auto font = fonts.registerFile(fs::path(TOLV_BUILD_DIR) / "alem.chr");
    if (!font.ok()) {
        std::fprintf(stderr, "fuzz_keys: no font (%s); build the graphics files first\n",
                     font.why().c_str());
        std::exit(1);
    }
    g_fonts = &fonts;
    g_font = *font;

    ::setenv("TOLV_PRINTER", (g_scratch / "paper.txt").c_str(), 1);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    fs::current_path(g_scratch);
    if (!confine(folders)) {
        std::fprintf(stderr, "fuzz_keys: cannot confine writes to the scratch folder "
                             "(Landlock, Linux 5.13 or later); not run\n");
        // 77: the usual "skipped" status, which the fuzz script reports as such.
        std::exit(77);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::resetScratch(g_scratch);
    fs::current_path(g_scratch);
    const fuzzing::KeySessionResult result =
        fuzzing::playKeySession(data, size, *g_fonts, g_font, TOLV_BUILD_DIR);
    if (!result.fault.empty()) fail(result.fault.c_str(), result.screen);
    return 0;
}
