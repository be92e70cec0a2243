// zephyl: reads its options, then either opens the window FrmZephyl and runs the event loop until
// it is closed, or calculates without a window and writes the files asked for.
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QIcon>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/apply_options.h"
#include "app/command_line.h"
#include "app/run_modes.h"
#include "window/file_export.h"
#include "window/frm_zephyl.h"

namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Without a display Qt aborts with a long plugin message; a chosen platform is left to Qt.
bool DisplayAvailable() {
    return IsSet("QT_QPA_PLATFORM") || IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

// Without a window, Qt's warnings about the desktop session (no runtime folder, a feature the
// offscreen platform lacks) say nothing about the files written; its errors still come through.
void PassOnlyErrors(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "zephyl: %s\n", message.toLocal8Bit().constData());
    }
}

// A closed standard stream gets a descriptor open the other way, on which every use fails as on
// a closed one, so that no file opened later takes its number and gets what was meant for it.
void HoldClosedStandardStreams() {
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number: this one, as the ones below it are open or held already.
        open("/dev/null", stream == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    }
}

int PrintOut(const std::string& text) {
    if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return 0;
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    std::fprintf(stderr, "zephyl: %s\n",
                 WriteFailureText(OutputFile::StandardOutput(), reason).c_str());
    return 1;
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
    if (options.help || options.version)
        return PrintOut(options.help ? UsageText() : VersionText());
    if (options.WithoutWindow()) {
        // No window is shown, so no display is needed.
        if (!IsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(PassOnlyErrors);
    } else if (!DisplayAvailable()) {
        std::fputs(
            "zephyl: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); "
            "run it from a desktop session.\n",
            stderr);
        return 1;
    }
    // The options are read above; Qt sees only the program's name, so none is taken as its own.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);
    QApplication::setApplicationName(QStringLiteral("Zephyl"));
    QApplication::setApplicationVersion(QStringLiteral(ZEPHYL_VERSION));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/zephyl/zephyl.png")));
    FrmZephyl window;
    ApplyOptions(window, options);
    return options.WithoutWindow() ? RenderToFiles(window, options) : RunWindow(window, options);
}
