#pragma once
// Where a written file goes. A regular file, or a new one, is written whole or not at all: the
// bytes go to a temporary file beside it, which replaces it once complete and keeps the old
// file's permissions (and its owner, where the system allows); SIGINT, SIGTERM or SIGHUP before
// then removes the temporary file. A link is followed to its target, which a dangling link makes.
// Any other existing target, a device or a FIFO, is written in place, as is standard output; it
// is never replaced. So is a file its user may write in a folder they may not.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "window/file_target_signals.h"

class FileTarget {
  public:
    // The file of that name, its bytes taken as the system takes them.
    explicit FileTarget(const std::string& name);
    // Standard output.
    FileTarget();
    ~FileTarget();  // removes a temporary file that never took its place
    FileTarget(const FileTarget&) = delete;
    FileTarget& operator=(const FileTarget&) = delete;

    // False once a step has failed; Finish then says why.
    bool Write(std::string_view bytes);
    // Everything written and in place: nullopt, else the system's reason for the first failure
    // ("No space left on device").
    std::optional<std::string> Finish();

  private:
    bool Fail(int error);
    void Close();

    int fd_ = -1;
    bool ownsFd_ = true;
    std::string finalName_, temporaryName_;             // both empty when written in place
    std::unique_ptr<RemovedOnSignal> removedOnSignal_;  // the temporary file's
    std::optional<std::string> failure_;
};
