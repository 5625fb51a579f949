#pragma once
// What the installation tests share: shell commands, a scratch folder of the test's
// own, a listing of a tree to prove that nothing in it changed, and the user the
// program is run as (nobody, when the tests run as root).
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/file_bytes.h"
#include "common/required_tool.h"

namespace tolv::install {

namespace fs = std::filesystem;

struct Shell {
    std::string output; // standard output and standard error
    int status = -1;
};

inline Shell shell(const std::string& command) {
    Shell r;
    // Standard error joins what is left of standard output, also after `>/dev/null`.
    FILE* p = ::popen(("{ " + command + "\n} 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    const int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// The lines of a command's output.
inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

inline bool haveTool(const std::string& name) {
    return shell("command -v " + name + " >/dev/null").status == 0;
}

inline std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}
inline std::string quoted(const fs::path& p) {
    return quoted(p.string());
}

// A fresh folder that every user may enter (the unprivileged user runs programs
// from it), removed at the end.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& tag)
        : dir_(fs::temp_directory_path() / ("tolv_" + tag + "_" + std::to_string(::getpid()))) {
        clear();
        fs::create_directories(dir_);
        fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    }
    ~ScratchFolder() { clear(); }
    const fs::path& dir() const { return dir_; }
    fs::path operator/(const std::string& name) const { return dir_ / name; }

private:
    void clear() {
        // A tree made read-only for the test is made writable again first.
        shell("chmod -R u+w " + quoted(dir_) + " 2>/dev/null");
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

// Every path under `root` with its type, size, mode and time of last change.
inline std::map<std::string, std::string> treeListing(const fs::path& root) {
    std::map<std::string, std::string> listing;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const auto status = entry.symlink_status();
        std::string what = std::to_string(static_cast<int>(status.type())) + " " +
                           std::to_string(static_cast<unsigned>(status.permissions()));
        if (entry.is_regular_file())
            what += " " + std::to_string(entry.file_size()) + " " +
                    std::to_string(entry.last_write_time().time_since_epoch().count());
        listing[fs::relative(entry.path(), root).string()] = what;
    }
    return listing;
}

// How the program is run as a user who may not write into the installed tree: as
// root, through setpriv as nobody; otherwise as the test's own user, once the tree
// is made read-only (runAsRoot() tells which).
struct UnprivilegedUser {
    std::string prefix; // put before a command
    uid_t uid = ::geteuid();
    gid_t gid = ::getegid();
    bool available = true;
    std::string why; // when not available

    static UnprivilegedUser find() {
        UnprivilegedUser user;
        if (::geteuid() != 0) return user;
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody || !haveTool("setpriv")) {
            user.available = false;
            user.why = "running as root without setpriv or the user nobody";
            return user;
        }
        user.uid = nobody->pw_uid;
        user.gid = nobody->pw_gid;
        user.prefix = "setpriv --reuid=" + std::to_string(user.uid) +
                      " --regid=" + std::to_string(user.gid) + " --clear-groups ";
        return user;
    }
    bool switchesUser() const { return !prefix.empty(); }
};

// The real program in an 80 x 25 tmux pane on a server whose socket lies in the
// test's folder; the server is killed when the session object goes, and ends by
// itself with the pane's command (so give the command a time limit).
class PaneSession {
public:
    PaneSession(const fs::path& socket, const std::string& shellCommand)
        : tmux_("tmux -S " + quoted(socket) + " -f /dev/null") {
        started_ = shell(tmux_ + " new-session -d -x 80 -y 25 " + quoted(shellCommand)).status == 0;
    }
    ~PaneSession() { shell(tmux_ + " kill-server"); }
    bool started() const { return started_; }
    std::string screen() const { return shell(tmux_ + " capture-pane -p").output; }
    void keys(const std::string& tmuxKeys) const { shell(tmux_ + " send-keys " + tmuxKeys); }
    void type(const std::string& text) const { shell(tmux_ + " send-keys -l " + quoted(text)); }
    // Waits (bounded) until `text` is on the screen.
    bool waitFor(const std::string& text, int timeoutMs = 10000) const {
        return waitUntil(text, true, timeoutMs);
    }
    bool waitGone(const std::string& text, int timeoutMs = 10000) const {
        return waitUntil(text, false, timeoutMs);
    }
    // Keys, then the text they lead to.
    bool step(const std::string& tmuxKeys, const std::string& expect) const {
        keys(tmuxKeys);
        return waitFor(expect);
    }

private:
    bool waitUntil(const std::string& text, bool shown, int timeoutMs) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            if ((screen().find(text) != std::string::npos) == shown) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    std::string tmux_;
    bool started_ = false;
};

} // namespace tolv::install
