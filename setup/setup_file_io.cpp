// Reading a setup from a file: at most one byte past the limit is read, so that a large file,
// or a device that never ends, is refused at once.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "setup/embedded_setup.h"
#include "setup/setup_file.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::optional<std::string> ReadFileStart(const std::filesystem::path& file, std::size_t count,
                                         std::string& problem) {
    const std::unique_ptr<std::FILE, FileCloser> stream(std::fopen(file.c_str(), "rb"));
    if (!stream) {
        problem = std::strerror(errno);
        return std::nullopt;
    }
    std::string bytes;
    char block[64 * 1024];
    while (bytes.size() < count) {
        const std::size_t wanted = std::min(sizeof block, count - bytes.size());
        const std::size_t got = std::fread(block, 1, wanted, stream.get());
        bytes.append(block, got);
        if (got < wanted) break;
    }
    if (std::ferror(stream.get())) {
        problem = std::strerror(errno);
        return std::nullopt;
    }
    return bytes;
}

SetupReading ReadSetupFile(const std::filesystem::path& file) {
    SetupReading reading;
    // One byte past the limit tells ReadSetup the file is too large.
    const std::optional<std::string> bytes =
        ReadFileStart(file, kMaxSetupBytes + 1, reading.problem);
    if (!bytes) return reading;
    // A carried setup sits near the start of its file, so a large image is read no further.
    return ReadSetupOrCarried(*bytes);
}
