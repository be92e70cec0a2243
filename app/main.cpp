// zephyl: reads its options, then either opens the window FrmZephyl and runs the event loop until
// it is closed, or calculates without a window and writes the files asked for.
#include <QApplication>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/apply_options.h"
#include "app/command_line.h"
#include "app/run_modes.h"
#include "app/startup.h"
#include "engine/language_reference.h"
#include "plot/sampling.h"
#include "rules/echoed_text.h"
#include "window/file_export.h"
#include "window/frm_zephyl.h"

namespace {

int PrintOut(const std::string& text) {
    if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return 0;
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    std::fprintf(stderr, "zephyl: %s\n",
                 WriteFailureText(OutputFile::StandardOutput(), reason).c_str());
    return 1;
}

// Once, before any sampling: a count the program cannot take is named, not silently ignored.
void WarnOfAThreadCountNotTaken() {
    const SamplingThreadsChoice choice = ChooseSamplingThreads();
    if (!choice.refusedSetting) return;
    std::fprintf(stderr,
                 "zephyl: warning: ZEPHYL_THREADS=%s is not a whole number from 1 to %d; using %d "
                 "thread%s\n",
                 Quoted(*choice.refusedSetting).c_str(), kMostSamplingThreads, choice.threads,
                 choice.threads == 1 ? "" : "s");
}

}  // namespace

int main(int argc, char** argv) {
    HoldClosedStandardStreams();
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const ParsedCommandLine parsed = ParseCommandLine(arguments);
    if (parsed.error) {
        std::fprintf(stderr, "zephyl: %s\nTry 'zephyl --help'.\n", parsed.error->c_str());
        return 2;
    }
    const CommandLineOptions& options = parsed.options;
    if (options.help || options.version) {
        return PrintOut(options.help ? UsageText() : VersionText());
    }
    if (options.functions) return PrintOut(FunctionListText());
    WarnOfAThreadCountNotTaken();
    for (const std::string& note : options.setupNotes) {
        std::fprintf(stderr, "zephyl: note: %s\n", note.c_str());
    }
    if (options.WithoutWindow()) {
        ChooseFilePlatform(options.figureFile || options.surfaceFile ? FileText::Drawn
                                                                     : FileText::None);
    } else if (!DisplayNamed()) {
        return 1;
    }
    const std::unique_ptr<QApplication> application =
        StartApplication(argv[0], !options.WithoutWindow());
    FrmZephyl window;
    ApplyOptions(window, options);
    // The grid of --x and --y; one from a setup alone is refused at Calculate, as typed fields are.
    if (const auto problem = options.x || options.y ? GridProblem(window) : std::nullopt) {
        std::fprintf(stderr, "zephyl: %s\n", problem->c_str());
        return 2;
    }
    return options.WithoutWindow() ? EndFileRun(RenderToFiles(window, options))
                                   : RunWindow(window, options);
}
