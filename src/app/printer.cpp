/*
 * Joins code page 866 lines into one UTF-8 text and sends it to the destination named by an
 * environment variable, or else to `lp`, with a file in the program folder taking over when `lp`
 * fails. A leading | in the variable means a command fed through a pipe; anything else is a path
 * to append to. Printer::print picks the route, and the helpers report success or an error text
 * that ends up in the PrintResult. The call blocks until the command has ended.
 */
#include "app/printer.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "text/cp866.h"

extern char** environ;

namespace tolv::app {
namespace {

// The last line gets its break too: "a", "b" becomes "a\nb\n", so text appended later starts on a
// new line. No lines give an empty text.
std::string utf8Text(const std::vector<std::string>& cp866Lines) {
    std::string out;
    for (const std::string& line : cp866Lines) {
        out += text::cp866ToUtf8(line);
        out += '\n';
    }
    return out;
}

// Writes everything to a pipe. SIGPIPE is blocked meanwhile so that a reader that
// quits early gives EPIPE instead of ending the program; a pending one is taken away.
bool writeAllToPipe(int fd, const std::string& data) {
    sigset_t pipeOnly, old;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeOnly, &old);
    bool ok = true;
    size_t done = 0;
    while (done < data.size()) {
        // A write may take only part of the data, so `done` moves on by what was accepted; after
        // EINTR the same offset is tried again.
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // This must come before the old mask is restored, since a SIGPIPE still pending would be
    // delivered on unblocking. The zero timeout keeps the wait from blocking.
    if (!ok) {
        const timespec zero{0, 0};
        sigset_t pending;
        sigpending(&pending);
        if (sigismember(&pending, SIGPIPE)) sigtimedwait(&pipeOnly, nullptr, &zero);
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return ok;
}

struct RunOutcome {
    bool ok = false;
    std::string error;
};

// Starts `words` (looked up on PATH, no shell) with `input` on its standard input and
// its own output thrown away, and waits for it.
RunOutcome runWithInput(const std::vector<std::string>& words, const std::string& input) {
    RunOutcome out;
    if (words.empty()) {
        out.error = "пустая команда";
        return out;
    }
    int fds[2];
    // Close-on-exec keeps the child from inheriting the write end; holding it, the child would
    // never see end of input. The copy made by adddup2 onto standard input does not carry the
    // flag.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        out.error = std::strerror(errno);
        return out;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    // The pointers refer to the strings in `words`, which must stay unchanged until the spawn call
    // returns.
    for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    // posix_spawnp returns the error number itself, so `rc` is used here and not errno.
    if (rc != 0) {
        ::close(fds[1]);
        out.error = words[0] + ": " + std::strerror(rc);
        return out;
    }
    bool written = writeAllToPipe(fds[1], input);
    ::close(fds[1]);
    // The write end is closed before this wait: a command that reads to end of input would
    // otherwise never finish, and both sides would wait for each other.
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const std::string& name = words[0];
    // The exit status is judged before `written`, so a command that quits early with code 2 is
    // reported by that code and not as having left lines unread.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) { // exec found nothing
        out.error = name + ": не найдена";
    } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
        out.error = name + ": код завершения " + std::to_string(WEXITSTATUS(status));
    } else if (WIFSIGNALED(status)) {
        out.error = name + ": прервана сигналом " + std::to_string(WTERMSIG(status));
    } else if (!written) {
        out.error = name + ": приняла не все строки";
    } else {
        out.ok = true;
    }
    return out;
}

bool appendToFile(const std::filesystem::path& path, const std::string& data, std::string& error) {
    std::ofstream file(path, std::ios::binary | std::ios::app);
    if (!file) {
        error = path.string() + ": " + std::strerror(errno);
        return false;
    }
    file.write(data.data(), static_cast<std::streamsize>(data.size()));
    // Flushing here brings out a write error, such as a full disk, while the stream state can
    // still be checked.
    file.flush();
    if (!file) {
        error = path.string() + ": запись не удалась";
        return false;
    }
    return true;
}

} // namespace

std::vector<std::string> splitCommandWords(const std::string& command) {
    std::vector<std::string> words;
    std::string word;
    // Runs of blanks make no empty words: "lp  -s" gives "lp" and "-s". The clear() is needed
    // because a moved-from string has an unspecified value.
    for (char c : command) {
        if (c == ' ' || c == '\t') {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

Printer::Printer(std::filesystem::path programDir) : programDir_(std::move(programDir)) {}

PrintResult Printer::print(const std::vector<std::string>& cp866Lines) const {
    const std::string data = utf8Text(cp866Lines);
    PrintResult result;
    const char* env = std::getenv(kEnvironmentName);
    // A variable that is set but empty counts as not set.
    if (env && *env) {
        std::string dest = env;
        // A lone "|" leaves an empty command, which runWithInput refuses, so the result is Failed.
        if (dest.front() == '|') {
            std::string command = dest.substr(1);
            result.where = command;
            RunOutcome run = runWithInput(splitCommandWords(command), data);
            result.outcome = run.ok ? PrintResult::Outcome::Printed : PrintResult::Outcome::Failed;
            result.error = run.error;
            return result;
        }
        result.where = dest;
        result.outcome = appendToFile(dest, data, result.error)
                             ? PrintResult::Outcome::WrittenToFile
                             : PrintResult::Outcome::Failed;
        return result;
    }
    RunOutcome spool = runWithInput({"lp"}, data);
    if (spool.ok) {
        result.outcome = PrintResult::Outcome::Printed;
        result.where = "lp";
        return result;
    }
    // A spooler that started but failed may have printed part of the lines; the file
    // then holds them all, which is what the user is told.
    result.spoolerFallback = true;
    auto file = programDir_ / kFallbackFile;
    result.where = file.string();
    result.outcome = appendToFile(file, data, result.error) ? PrintResult::Outcome::WrittenToFile
                                                            : PrintResult::Outcome::Failed;
    // When both routes fail the two reasons are joined; when the file succeeds, the spooler's
    // reason is dropped and only `spoolerFallback` tells of it.
    if (result.outcome == PrintResult::Outcome::Failed)
        result.error = spool.error + "; " + result.error;
    return result;
}

} // namespace tolv::app
