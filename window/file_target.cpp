#include "window/file_target.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <random>

namespace {

constexpr mode_t kNewFileMode = 0666;  // less the umask, as for any new file
constexpr mode_t kPermissionBits = 07777;
constexpr int kTemporaryNameTries = 100;

constexpr int kMostLinksFollowed = 40;  // as the system follows, before ELOOP

// The file a name stands for, through any symbolic links, so that a link stays a link to the new
// file. A dangling link gives the name its target would have, and the file is made there.
std::string ReplacedName(const std::string& name) {
    std::string current = name;
    for (int links = 0; links < kMostLinksFollowed; ++links) {
        struct stat status;
        if (lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return current;
        char buffer[PATH_MAX];
        const ssize_t size = readlink(current.c_str(), buffer, sizeof buffer);
        if (size < 0 || static_cast<size_t>(size) >= sizeof buffer) return current;
        const std::string target(buffer, static_cast<size_t>(size));
        const size_t slash = current.rfind('/');
        const bool relative = !target.starts_with('/') && slash != std::string::npos;
        current = relative ? current.substr(0, slash + 1) + target : target;
    }
    return name;  // a loop: opening the name itself reports it
}

std::string RandomSuffix() {
    static constexpr std::string_view kLetters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick(0, kLetters.size() - 1);
    std::string suffix(6, ' ');
    for (char& c : suffix) c = kLetters[pick(generator)];
    return suffix;
}

struct Opened {
    int fd = -1;
    int error = 0;              // errno when fd is -1
    std::string temporaryName;  // empty when opened in place
    std::unique_ptr<RemovedOnSignal> removedOnSignal;
};

// A regular file is emptied first, as a shell's redirection does; a device or FIFO is not.
Opened OpenInPlace(const std::string& name, bool regularFile) {
    const int fd =
        open(name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | (regularFile ? O_TRUNC : 0));
    return {fd, fd < 0 ? errno : 0, {}, nullptr};
}

// The owner first, as changing it clears set-user-ID bits that the mode then restores. Only root
// may give a file away, and some file systems keep no owners: the new file then stays the
// writer's, which is no reason to fail the write.
void KeepOwnerAndPermissions(int fd, const struct stat& replaced) {
    [[maybe_unused]] const bool ownerKept = fchown(fd, replaced.st_uid, replaced.st_gid) == 0;
    fchmod(fd, replaced.st_mode & kPermissionBits);
}

// Created readable by the owner alone when it replaces a file, until the old permissions apply.
Opened OpenTemporaryBeside(const std::string& name, const struct stat* replaced) {
    const mode_t mode = replaced != nullptr ? (S_IRUSR | S_IWUSR) : kNewFileMode;
    for (int tries = 0; tries < kTemporaryNameTries; ++tries) {
        std::string candidate = name + "." + RandomSuffix();
        const EndingSignalsHeld held;
        const int fd =
            open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return {-1, errno, {}, nullptr};
        auto removedOnSignal = std::make_unique<RemovedOnSignal>(candidate);
        if (replaced != nullptr) KeepOwnerAndPermissions(fd, *replaced);
        return {fd, 0, std::move(candidate), std::move(removedOnSignal)};
    }
    return {-1, EEXIST, {}, nullptr};
}

}  // namespace

FileTarget::FileTarget(const std::string& name) {
    const std::string target = ReplacedName(name);
    struct stat existing;
    const bool exists = stat(target.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) {
        Fail(errno);
        return;
    }
    const bool byRename = !exists || S_ISREG(existing.st_mode);
    // Replacing by rename needs only the folder's permission: a file its owner made read-only
    // must still refuse, as a write in place would.
    if (exists && byRename && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        Fail(errno);
        return;
    }
    Opened opened = byRename ? OpenTemporaryBeside(target, exists ? &existing : nullptr)
                             : OpenInPlace(target, false);
    // A file its user may write, in a folder they may not, is written as a shell would write it.
    if (opened.fd < 0 && opened.error == EACCES && exists && byRename) {
        opened = OpenInPlace(target, true);
    }
    if (opened.fd < 0) {
        Fail(opened.error);
        return;
    }
    fd_ = opened.fd;
    temporaryName_ = std::move(opened.temporaryName);
    removedOnSignal_ = std::move(opened.removedOnSignal);
    if (!temporaryName_.empty()) finalName_ = target;
}

FileTarget::FileTarget() : fd_(STDOUT_FILENO), ownsFd_(false) {}

FileTarget::~FileTarget() {
    Close();
    if (!temporaryName_.empty()) unlink(temporaryName_.c_str());
}

bool FileTarget::Fail(int error) {
    if (!failure_) failure_ = std::strerror(error);
    return false;
}

bool FileTarget::Write(std::string_view bytes) {
    if (failure_) return false;
    while (!bytes.empty()) {
        const ssize_t written = write(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return Fail(errno);
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

void FileTarget::Close() {
    if (fd_ >= 0 && ownsFd_ && close(fd_) != 0) Fail(errno);
    fd_ = -1;
}

std::optional<std::string> FileTarget::Finish() {
    // On the disk before it takes the old file's place, so a crash leaves one or the other.
    if (!failure_ && !temporaryName_.empty() && fdatasync(fd_) != 0) Fail(errno);
    Close();
    if (!failure_ && !temporaryName_.empty()) {
        if (rename(temporaryName_.c_str(), finalName_.c_str()) != 0) {
            Fail(errno);
        } else {
            temporaryName_.clear();
            removedOnSignal_.reset();
        }
    }
    return failure_;
}
