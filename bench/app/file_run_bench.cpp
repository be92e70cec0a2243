// The program's file runs as a user starts them, each its own process: a 10 x 10 --render at the
// plot's default size and at 1000 x 1000 pixels, and 1000 x 1000 points at 1000 x 1000 pixels,
// beside the floors of starting a process (/bin/true) and the program itself (--version). The
// last benchmark runs the three renders in turn and reports each one's median and their ratios.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Arguments = std::vector<std::string>;

// A folder of its own for the files written, removed at the end.
struct OutputFolder {
    OutputFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zephyl-bench-XXXXXX").string();
        path = mkdtemp(pattern.data()) != nullptr ? pattern : std::string(".");
    }
    ~OutputFolder() {
        if (path != ".") std::filesystem::remove_all(path);
    }
    std::string path;
};
const OutputFolder kOutput;

// The program built beside, or another build of it named by ZEPHYL_BENCH_PROGRAM, to compare.
std::string Program() {
    const char* other = std::getenv("ZEPHYL_BENCH_PROGRAM");
    return other != nullptr && *other != '\0' ? other : ZEPHYL_PROGRAM;
}

// The program's start equation over its own range, with the grid and the image size asked.
Arguments Render(int lines, const char* size) {
    const std::string grid = "::" + std::to_string(lines);
    Arguments arguments = {Program(), "--x=" + grid, "--y=" + grid, "--render",
                           kOutput.path + "/plot.png"};
    if (size != nullptr) arguments.insert(arguments.end(), {"--size", size});
    return arguments;
}

const Arguments kTrue = {"/bin/true"};
const Arguments kVersion = {Program(), "--version"};
const Arguments kSmall = Render(10, nullptr);
const Arguments kSmallAtLargeSize = Render(10, "1000x1000");
const Arguments kLarge = Render(1000, "1000x1000");

// Milliseconds from the start to the end of the process, its output thrown away.
double RunMilliseconds(const Arguments& arguments, benchmark::State& state) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    int status = 0;
    const bool ran = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0 &&
                     waitpid(child, &status, 0) == child && WIFEXITED(status) &&
                     WEXITSTATUS(status) == 0;
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    if (!ran) state.SkipWithError(("failed: " + arguments.front()).c_str());
    return std::chrono::duration<double, std::milli>(end - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// With the median beside the mean: a busy moment of the machine lengthens a few runs a lot.
void BM_Process(benchmark::State& state, const Arguments* arguments) {
    std::vector<double> times;
    for (auto _ : state) {
        times.push_back(RunMilliseconds(*arguments, state));
        state.SetIterationTime(times.back() / 1000);
    }
    state.counters["median_ms"] = Median(times);
}
BENCHMARK_CAPTURE(BM_Process, true_native, &kTrue)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Process, version, &kVersion)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Process, render_10x10, &kSmall)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Process, render_10x10_at_1000px, &kSmallAtLargeSize)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Process, render_1000x1000_at_1000px, &kLarge)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Interleaved, so that a busy moment of the machine falls on every kind alike.
void BM_RenderRatios(benchmark::State& state) {
    std::vector<double> native, small, smallAtLargeSize, large;
    for (auto _ : state) {
        native.push_back(RunMilliseconds(kTrue, state));
        small.push_back(RunMilliseconds(kSmall, state));
        smallAtLargeSize.push_back(RunMilliseconds(kSmallAtLargeSize, state));
        large.push_back(RunMilliseconds(kLarge, state));
    }
    state.counters["true_ms"] = Median(native);
    state.counters["10x10_ms"] = Median(small);
    state.counters["10x10_1000px_ms"] = Median(smallAtLargeSize);
    state.counters["1000x1000_ms"] = Median(large);
    state.counters["1000x1000/10x10"] = Median(large) / Median(small);
    state.counters["1000x1000/10x10_1000px"] = Median(large) / Median(smallAtLargeSize);
    state.counters["10x10/true"] = Median(small) / Median(native);
}
BENCHMARK(BM_RenderRatios)->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
