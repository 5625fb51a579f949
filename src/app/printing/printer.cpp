#include "app/printing/printer.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "os/result.h"
#include "os/terminal_guard.h"
#include "text/catalogue.h"
#include "text/cp866.h"

extern char** environ;

namespace tolv::app {

using namespace text::literals;
namespace {

std::string utf8Text(const std::vector<std::string>& cp866Lines) {
    std::string out;
    for (const std::string& line : cp866Lines) {
        out += text::cp866ToUtf8(line);
        out += '\n';
    }
    return out;
}

// Why a print command did not take every line.
struct CommandFault {
    std::string why;
    bool ended = false; // ended by the user or the time limit
};
using RunOutcome = os::Result<os::Done, CommandFault>;

// Ends a command that is still running: its process group gets SIGTERM, and SIGKILL
// when anything of it has not gone within a second. Returns its status.
int endCommand(pid_t pid) {
    return os::endProcessGroup(pid, 1000);
}

// Starts `words` (looked up on PATH, no shell, in a process group of its own) with
// `input` on its standard input and its own output thrown away, and waits for it
// without ever blocking: the input goes out as the command takes it, `keepWaiting`
// is asked between the steps, and the time limit is kept.
RunOutcome runWithInput(const std::vector<std::string>& words, const std::string& input,
                        const Printer::KeepWaiting& keepWaiting,
                        std::chrono::milliseconds timeLimit) {
    if (words.empty()) {
        return CommandFault{text::cp866ToUtf8("пустая команда"_tr)};
    }
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return CommandFault{std::strerror(errno)};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The command gets the usual signal dispositions (the program ignores SIGXFSZ and
    // SIGPIPE's default matters to it) and a process group to be ended with.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGXFSZ);
    sigaddset(&defaults, SIGPIPE);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK |
                                              POSIX_SPAWN_SETPGROUP);
    std::vector<char*> argv;
    for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(fds[0]);
    if (rc != 0) {
        ::close(fds[1]);
        return CommandFault{words[0] + ": " + std::strerror(rc)};
    }
    os::watchChild(pid);
    // An exception from `keepWaiting` (the program leaving) takes the command along.
    struct EndOnUnwind {
        pid_t pid;
        bool waited = false;
        ~EndOnUnwind() {
            if (waited) return;
            endCommand(pid);
            os::forgetChild(pid);
        }
    } running{pid};
    ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
    // SIGPIPE is blocked meanwhile so that a reader that quits early gives EPIPE
    // instead of ending the program; a pending one is taken away afterwards.
    sigset_t pipeOnly, oldMask;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeOnly, &oldMask);

    const std::string& name = words[0];
    const auto start = std::chrono::steady_clock::now();
    int writeFd = fds[1];
    size_t done = 0;
    bool written = input.empty();
    if (written) {
        ::close(writeFd);
        writeFd = -1;
    }
    int status = 0;
    std::string endedBecause;
    for (;;) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            running.waited = true;
            break;
        }
        if (writeFd >= 0) {
            const ssize_t n = ::write(writeFd, input.data() + done, input.size() - done);
            if (n > 0) done += static_cast<size_t>(n);
            if (done == input.size() || (n < 0 && errno != EAGAIN && errno != EINTR)) {
                written = done == input.size();
                ::close(writeFd);
                writeFd = -1;
            }
        }
        if (keepWaiting && !keepWaiting()) {
            endedBecause = text::cp866ToUtf8("прервана пользователем"_tr);
        } else if (std::chrono::steady_clock::now() - start > timeLimit) {
            endedBecause =
                text::cp866ToUtf8("не завершилась за "_tr) +
                std::to_string(
                    std::chrono::duration_cast<std::chrono::seconds>(timeLimit).count()) +
                text::cp866ToUtf8(" с"_tr);
        }
        if (!endedBecause.empty()) {
            status = endCommand(pid);
            running.waited = true;
            break;
        }
        pollfd ready{writeFd, POLLOUT, 0};
        ::poll(&ready, writeFd >= 0 ? 1 : 0, 50);
    }
    os::forgetChild(pid);
    if (writeFd >= 0) ::close(writeFd);
    const timespec zero{0, 0};
    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&pending, SIGPIPE)) sigtimedwait(&pipeOnly, nullptr, &zero);
    pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);

    if (!endedBecause.empty()) return CommandFault{name + ": " + endedBecause, true};
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) // exec found nothing
        return CommandFault{name + text::cp866ToUtf8(": не найдена"_tr)};
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        return CommandFault{name + text::cp866ToUtf8(": код завершения "_tr) +
                            std::to_string(WEXITSTATUS(status))};
    if (WIFSIGNALED(status))
        return CommandFault{name + text::cp866ToUtf8(": прервана сигналом "_tr) +
                            std::to_string(WTERMSIG(status))};
    if (!written) return CommandFault{name + text::cp866ToUtf8(": приняла не все строки"_tr)};
    return os::done();
}

// What a print destination is, where it is not a regular file.
std::string notAFile(mode_t mode) {
    if (S_ISFIFO(mode)) return text::cp866ToUtf8("не файл, а канал (FIFO)"_tr);
    if (S_ISDIR(mode)) return text::cp866ToUtf8("не файл, а папка"_tr);
    if (S_ISSOCK(mode)) return text::cp866ToUtf8("не файл, а сокет"_tr);
    if (S_ISCHR(mode) || S_ISBLK(mode)) return text::cp866ToUtf8("не файл, а устройство"_tr);
    return text::cp866ToUtf8("не обычный файл"_tr);
}

// Adds the text at the end of the file, or says why it could not (naming the file).
// The file is opened without blocking, since opening a FIFO with no reader would wait
// for good; only a regular file is taken, or a character device (a printer port, a
// terminal, /dev/null) where the user named it.
os::Result<> appendToFile(const std::filesystem::path& path, const std::string& data,
                          bool deviceNamedByUser) {
    const std::string name = path.string();
    const int fd = ::open(path.c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int error = errno;
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            return os::failure(name + ": " + notAFile(st.st_mode));
        return os::failure(name + ": " + std::strerror(error));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 ||
        !(S_ISREG(st.st_mode) || (S_ISCHR(st.st_mode) && deviceNamedByUser))) {
        ::close(fd);
        return os::failure(name + ": " + notAFile(st.st_mode));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::string_view left = data;
    while (!left.empty()) {
        const ssize_t put = ::write(fd, left.data(), left.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            const int error = put < 0 ? errno : EIO;
            ::close(fd);
            return os::failure(name + ": " + std::strerror(error));
        }
        left.remove_prefix(static_cast<size_t>(put));
    }
    if (::close(fd) != 0) return os::failure(name + ": " + std::strerror(errno));
    return os::done();
}

} // namespace

std::vector<std::string> splitCommandWords(const std::string& command) {
    std::vector<std::string> words;
    std::string word;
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

Printer::Printer(std::filesystem::path programDir, std::chrono::milliseconds commandTimeLimit)
    : programDir_(std::move(programDir)), commandTimeLimit_(commandTimeLimit) {}

PrintResult Printer::print(const std::vector<std::string>& cp866Lines,
                           const KeepWaiting& keepWaiting) const {
    const std::string data = utf8Text(cp866Lines);
    const char* env = std::getenv(kEnvironmentName);
    if (env && *env) {
        std::string dest = env;
        if (dest.front() == '|') {
            std::string command = dest.substr(1);
            RunOutcome run =
                runWithInput(splitCommandWords(command), data, keepWaiting, commandTimeLimit_);
            if (!run) return os::failure(run.error().why);
            return Printed{Printed::Outcome::Printed, false, command};
        }
        const auto written = appendToFile(dest, data, true);
        if (!written) return written.failure();
        return Printed{Printed::Outcome::WrittenToFile, false, dest};
    }
    RunOutcome spool = runWithInput({"lp"}, data, keepWaiting, commandTimeLimit_);
    if (spool) return Printed{Printed::Outcome::Printed, false, "lp"};
    // A spooler the user stopped (or that hung) is not replaced by the file.
    if (spool.error().ended) return os::failure(spool.error().why);
    // A spooler that started but failed may have printed part of the lines; the file
    // then holds them all, which is what the user is told.
    auto file = programDir_ / kFallbackFile;
    const auto written = appendToFile(file, data, false);
    if (!written) return os::failure(spool.error().why + "; " + written.why());
    return Printed{Printed::Outcome::WrittenToFile, true, file.string()};
}

} // namespace tolv::app
