#include "os/output_file.h"
#include "os/terminal_guard.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolv::os {

namespace {

// Temporary files being written, where a signal handler can find them.
struct PendingSlot {
    // 0 is free, 2 is claimed but still being filled, 1 is complete. The handler acts on 1 alone,
    // so it does not read a half-written name.
    std::atomic<int> used{0};
    // Borrowed descriptor of the folder the name is relative to; it has to stay open while the
    // slot is in use.
    int folder = -1;
    std::array<char, 32> name{};
};
std::array<PendingSlot, 8> g_pending;

// Keeps one temporary name in the table while it may exist on disk. The name is
// entered before the file is made, so that no moment is left in which a signal would
// find a file it does not know of.
class PendingTemporary {
public:
    PendingTemporary() = default;
    ~PendingTemporary() { untrack(); }
    PendingTemporary(const PendingTemporary&) = delete;
    PendingTemporary& operator=(const PendingTemporary&) = delete;

    void track(int folder, const std::string& name) {
        installFatalSignalHandlers();
        untrack();
        for (auto& slot : g_pending) {
            int expected = 0;
            if (slot.used.compare_exchange_strong(expected, 2)) {
                slot.folder = folder;
                std::snprintf(slot.name.data(), slot.name.size(), "%s", name.c_str());
                slot.used.store(1);
                slot_ = &slot;
                return;
            }
        }
    }
    void untrack() {
        if (slot_) slot_->used.store(0);
        slot_ = nullptr;
    }

private:
    PendingSlot* slot_ = nullptr;
};

WriteFault systemFault(const char* step, int error) {
    return WriteFault{WriteFault::Kind::System, step, error,
                      step + std::string(": ") + systemReason(error)};
}

const char* fileTypeName(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

WriteFault notRegular(const char* step, const std::string& what, mode_t mode) {
    // A type fileTypeName() has no word for already reads "not a regular file", so the ending
    // below is added only to the named types.
    std::string reason = what + fileTypeName(mode);
    if (S_ISDIR(mode) || S_ISCHR(mode) || S_ISBLK(mode) || S_ISFIFO(mode) || S_ISSOCK(mode))
        reason += ", not a regular file";
    WriteFault fault{WriteFault::Kind::NotRegularFile, step, 0, reason};
    fault.fileType = mode & S_IFMT;
    return fault;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links of the last name only (folders are taken as given), so
// that a link is written through and kept. A broken chain is a BrokenLink fault.
Result<std::string, WriteFault> followLinks(std::string path) {
    auto broken = [](int error) {
        return WriteFault{WriteFault::Kind::BrokenLink, "link", error,
                          "a symbolic link that leads to no file: " + systemReason(error)};
    };
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            // The name itself: a new file, or a folder the later steps report on.
            if (hop == 0) return path;
            return broken(errno);
        }
        if (!S_ISLNK(st.st_mode)) return path;
        std::array<char, 4096> target{};
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size() - 1);
        if (n <= 0) return broken(n < 0 ? errno : ENOENT);
        std::string next(target.data(), static_cast<size_t>(n));
        if (next.front() != '/') {
            const std::string folder = folderOf(path);
            next = (folder == "/" ? std::string() : folder) + "/" + next;
            if (path.find('/') == std::string::npos) next = next.substr(2); // "./x" -> "x"
        }
        path = next;
    }
    return broken(ELOOP);
}

// A name no file has: ".tolv-" and six random letters.
std::string randomTemporaryName() {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::array<unsigned char, 6> noise{};
    if (::getrandom(noise.data(), noise.size(), GRND_NONBLOCK) !=
        static_cast<ssize_t>(noise.size())) {
        static std::atomic<unsigned> counter{0};
        unsigned seed = static_cast<unsigned>(::getpid()) * 2654435761u ^
                        static_cast<unsigned>(std::time(nullptr)) ^ (counter++ * 40503u);
        for (auto& b : noise) {
            seed = seed * 1103515245u + 12345u;
            b = static_cast<unsigned char>(seed >> 16);
        }
    }
    std::string name = ".tolv-";
    for (unsigned char b : noise) name += kLetters[b % (sizeof kLetters - 1)];
    return name;
}

std::atomic<TemporaryNameSource> nameSource{randomTemporaryName};

std::string temporaryName() {
    return nameSource.load()();
}

// Creates a new file in `folder`: exclusively, so that no existing name (a link
// least of all) is opened.
int createTemporary(int folder, mode_t mode, std::string& name, PendingTemporary& pending) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryName();
        pending.track(folder, name);
        const int fd = ::openat(folder, name.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) return fd;
        // The caller reads errno, so it is saved across untrack() and set again. Only a name
        // already taken is worth another try.
        const int error = errno;
        pending.untrack();
        if (error != EEXIST) {
            errno = error;
            return -1;
        }
    }
    errno = EEXIST;
    return -1;
}

// Returns 0 or the errno of the failure. write() may take fewer bytes than offered: if 4 of 10 are
// taken, the next round offers the other 6.
int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<size_t>(put));
    }
    return 0;
}

// Gives the new file the owner and mode of the one it replaces. The owner is kept
// where the process may set it; set-id bits only stay with their owner.
void keepOwnerAndMode(int fd, const struct stat& old) {
    // The mode is set last, because changing the owner can clear the set-id bits. If the owner
    // cannot be given, 04755 shrinks to 0755, as the program would otherwise run with the rights
    // of a different user.
    mode_t mode = old.st_mode & 07777;
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        mode &= ~static_cast<mode_t>(S_ISUID);
        if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0)
            mode &= ~static_cast<mode_t>(S_ISGID);
    }
    ::fchmod(fd, mode);
}

// Renaming onto a file needs write permission on the folder only, so the file's own is asked for
// here. Root passes access checks regardless, so for root a file without a single write bit, such
// as 0444, counts as protected.
bool writeProtected(int folder, const std::string& name, const struct stat& st) {
    if (::geteuid() == 0) return (st.st_mode & 0222) == 0;
    return ::faccessat(folder, name.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

// Removes our temporary link name where it still names the file it was made for.
void removeLeftoverLink(int folder, const std::string& linkName, const struct stat& linked) {
    struct stat st {};
    if (::fstatat(folder, linkName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        st.st_dev == linked.st_dev && st.st_ino == linked.st_ino)
        ::unlinkat(folder, linkName.c_str(), 0);
}

class Folder {
public:
    explicit Folder(int fd) : fd_(fd) {}
    ~Folder() {
        if (fd_ >= 0) ::close(fd_);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

} // namespace

void ignoreFileSizeSignal() {
    struct sigaction current {};
    // Only the default action is replaced, so a handler installed elsewhere stays in force.
    if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGXFSZ, &ignore, nullptr);
    }
}

std::string systemReason(int error) {
    return std::strerror(error);
}

void removePendingTemporaries() noexcept {
    for (auto& slot : g_pending)
        if (slot.used.load() == 1) {
            ::unlinkat(slot.folder, slot.name.data(), 0);
            // Freed only after the unlink, since a free slot may be claimed and its name
            // overwritten by another thread.
            slot.used.store(0);
        }
}

bool hasBackupExtension(const std::string& path) {
    const std::string name = nameOf(path);
    if (name.size() < 5) return false;
    const std::string ext = name.substr(name.size() - 4);
    // Setting bit 0x20 turns an ASCII capital into its small letter, "B" 0x42 into "b" 0x62. The
    // last test wants something other than dots before the extension, so "..bak" does not count.
    return ext[0] == '.' && (ext[1] | 0x20) == 'b' && (ext[2] | 0x20) == 'a' &&
           (ext[3] | 0x20) == 'k' && name.find_first_not_of('.') < name.size() - 4;
}

TemporaryNameSource setTemporaryNameSource(TemporaryNameSource source) {
    return nameSource.exchange(source != nullptr ? source : randomTemporaryName);
}

std::string backupFileName(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // Leading dots are part of the name, not the start of an extension.
    size_t firstLetter = path.find_first_not_of('.', nameStart);
    if (firstLetter == std::string::npos) firstLetter = path.size();
    // The last dot may belong to a folder; lying before firstLetter, it is then ignored.
    // "v1.2/data" gives "v1.2/data.BAK", and "a.tar.gz" gives "a.tar.BAK".
    const size_t dot = path.rfind('.');
    const size_t baseEnd = (dot == std::string::npos || dot < firstLetter) ? path.size() : dot;
    return path.substr(0, baseEnd) + ".BAK";
}

namespace {

// What the checks found out about the target.
struct Target {
    std::string folderPath;
    std::string name;
    bool exists = false;
    struct stat old {};
    std::string bakName; // empty: no back-up to make
};

Result<Done, WriteFault> examineTarget(const std::string& path, BackupRule backup, Target& target,
                                       int& folderFd) {
    using Kind = WriteFault::Kind;
    if (path.empty()) return WriteFault{Kind::NoName, "name", 0, "no file name given"};
    if (path.back() == '/') {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0) return notRegular("name", "", st.st_mode);
        return WriteFault{Kind::NoName, "name", 0, "the name ends in '/', no file name given"};
    }
    const auto resolved = followLinks(path);
    if (!resolved) return resolved.failure();
    target.folderPath = folderOf(*resolved);
    target.name = nameOf(*resolved);
    if (target.name == "." || target.name == "..") return notRegular("name", "", S_IFDIR);

    folderFd = ::open(target.folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) return systemFault("open folder", errno);

    const std::string& name = target.name;
    if (::fstatat(folderFd, name.c_str(), &target.old, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(target.old.st_mode)) return notRegular("target", "", target.old.st_mode);
        if (writeProtected(folderFd, name, target.old))
            return WriteFault{Kind::WriteProtected, "target", EACCES,
                              "the file is write-protected"};
        target.exists = true;
    } else if (errno != ENOENT) {
        return systemFault("target", errno);
    }

    if (target.exists && backup == BackupRule::BakExtension && !hasBackupExtension(name)) {
        target.bakName = backupFileName(name);
        struct stat st {};
        if (::fstatat(folderFd, target.bakName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
            return notRegular("backup", "the back-up name " + target.bakName + " is ", st.st_mode);
    }
    return done();
}

} // namespace

Result<Done, WriteFault> checkOutputTarget(const std::string& path) {
    Target target;
    int folderFd = -1;
    auto fault = examineTarget(path, BackupRule::None, target, folderFd);
    if (folderFd >= 0) ::close(folderFd);
    return fault;
}

Result<Done, WriteFault> writeFileAtomically(const std::string& path, std::string_view bytes,
                                             BackupRule backup) {
    ignoreFileSizeSignal();
    Target target;
    int folderFd = -1;
    auto checked = examineTarget(path, backup, target, folderFd);
    Folder folder(folderFd);
    if (!checked) return checked;
    const std::string& name = target.name;
    const std::string& bakName = target.bakName;
    const bool exists = target.exists;
    const struct stat& old = target.old;

    std::string tmpName;
    PendingTemporary pending;
    const int fd = createTemporary(folder.fd(), exists ? 0600 : 0666, tmpName, pending);
    if (fd < 0) return systemFault("create", errno);
    auto fail = [&](const char* step, int error) {
        ::unlinkat(folder.fd(), tmpName.c_str(), 0);
        return systemFault(step, error);
    };
    if (int error = writeAll(fd, bytes)) {
        ::close(fd);
        return fail("write", error);
    }
    if (::fsync(fd) != 0 && errno != EINVAL) {
        const int error = errno;
        ::close(fd);
        return fail("sync", error);
    }
    if (exists) keepOwnerAndMode(fd, old);
    if (::close(fd) != 0) return fail("close", errno);

    if (!bakName.empty()) {
        // The old file gets its back-up name first, as a second link where the file
        // system allows it, so that the target never goes missing.
        std::string linkName;
        bool linked = false;
        PendingTemporary pendingLink;
        for (int attempt = 0; attempt < 100 && !linked; ++attempt) {
            linkName = temporaryName();
            pendingLink.track(folder.fd(), linkName);
            if (::linkat(folder.fd(), name.c_str(), folder.fd(), linkName.c_str(), 0) == 0) {
                linked = true;
            } else {
                const int error = errno;
                pendingLink.untrack();
                if (error != EEXIST) break;
            }
        }
        if (linked) {
            // The file linked may be newer than the one examined: another writer
            // may have replaced it meanwhile.
            struct stat linkedFile {};
            ::fstatat(folder.fd(), linkName.c_str(), &linkedFile, AT_SYMLINK_NOFOLLOW);
            if (::renameat(folder.fd(), linkName.c_str(), folder.fd(), bakName.c_str()) != 0) {
                const int error = errno;
                ::unlinkat(folder.fd(), linkName.c_str(), 0);
                return fail("backup", error);
            }
            // A rename between two links of one file does nothing and succeeds: the
            // back-up name already was a link of the old file (made by `ln`, or by
            // another instance saving the same name), so our own link is left over.
            removeLeftoverLink(folder.fd(), linkName, linkedFile);
            pendingLink.untrack();
        } else {
            if (::renameat(folder.fd(), name.c_str(), folder.fd(), bakName.c_str()) != 0)
                return fail("backup", errno);
            if (::renameat(folder.fd(), tmpName.c_str(), folder.fd(), name.c_str()) != 0) {
                const int error = errno;
                ::renameat(folder.fd(), bakName.c_str(), folder.fd(), name.c_str());
                return fail("rename", error);
            }
            ::fsync(folder.fd());
            return done();
        }
    }
    if (::renameat(folder.fd(), tmpName.c_str(), folder.fd(), name.c_str()) != 0)
        return fail("rename", errno);
    ::fsync(folder.fd());
    return done();
}

} // namespace tolv::os
