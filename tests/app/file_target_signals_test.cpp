// A signal that ends the program while a file is being written, between the writing and the
// renaming, leaves no temporary file beside the target. Each case runs in a child process, which
// writes part of a file and then waits; this process itself never writes through FileTarget, so
// each child starts as a fresh program would.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "window/file_target.h"

namespace {

constexpr std::string_view kBytes = "x,y,z\n1,2,3\n";

class FileTargetSignalsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "file_target_signals.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        ClosePipes();
        std::filesystem::remove_all(dir);
    }
    void ClosePipes() {
        for (int* fd : {&ready[0], &ready[1], &goOn[0], &goOn[1]}) {
            if (*fd >= 0) close(*fd);
            *fd = -1;
        }
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }
    std::string Target() const { return (dir / "out.csv").string(); }

    // The child writes, says so, waits for a word and then finishes the file; it ends with
    // status 0, unless a signal ends it first. `ignored` is a signal it ignores from its start.
    pid_t StartWriter(int ignored = 0) {
        ClosePipes();
        if (pipe(ready) != 0 || pipe(goOn) != 0) return -1;
        const pid_t child = fork();
        if (child != 0) {
            // Only the child's ends: a child that fails early then reads as done.
            close(ready[1]);
            close(goOn[0]);
            ready[1] = goOn[0] = -1;
            return child;
        }
        // As a program started by a shell without job control might inherit them ignored.
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, SIG_DFL);
        if (ignored != 0) std::signal(ignored, SIG_IGN);
        FileTarget file(Target());
        file.Write(kBytes);
        char word = 1;
        if (write(ready[1], &word, 1) != 1 || read(goOn[0], &word, 1) != 1) _exit(3);
        _exit(file.Finish() ? 4 : 0);
    }
    bool WaitUntilWritten() {
        char word = 0;
        return read(ready[0], &word, 1) == 1;
    }
    void LetFinish() {
        const char word = 1;
        ASSERT_EQ(write(goOn[1], &word, 1), 1);
    }
    static int StatusOf(pid_t child) {
        int status = 0;
        if (waitpid(child, &status, 0) != child) return -1;
        return status;
    }
    std::string Text() const {
        std::ifstream file(Target(), std::ios::binary);
        return file ? std::string(std::istreambuf_iterator<char>(file), {}) : "(missing)";
    }

    std::filesystem::path dir;
    int ready[2] = {-1, -1}, goOn[2] = {-1, -1};
};

TEST_F(FileTargetSignalsTest, AnEndingSignalRemovesTheTemporaryFileAndEndsTheProgram) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        const pid_t child = StartWriter();
        ASSERT_GT(child, 0);
        ASSERT_TRUE(WaitUntilWritten()) << strsignal(signal);
        EXPECT_EQ(Names().size(), 1u) << "the temporary file, before " << strsignal(signal);
        ASSERT_EQ(kill(child, signal), 0);
        const int status = StatusOf(child);
        EXPECT_TRUE(WIFSIGNALED(status)) << strsignal(signal) << " status " << status;
        EXPECT_EQ(WTERMSIG(status), signal);  // ended by the signal, as without the handler
        EXPECT_TRUE(Names().empty()) << strsignal(signal) << " left " << Names().front();
    }
}

TEST_F(FileTargetSignalsTest, AnIgnoredSignalStaysIgnoredAndTheFileIsWritten) {
    const pid_t child = StartWriter(SIGHUP);
    ASSERT_GT(child, 0);
    ASSERT_TRUE(WaitUntilWritten());
    ASSERT_EQ(kill(child, SIGHUP), 0);
    LetFinish();
    const int status = StatusOf(child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Names(), std::vector<std::string>{"out.csv"});
    EXPECT_EQ(Text(), kBytes);
}

}  // namespace
