#include "app/startup.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFont>
#include <QIcon>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* kUseFileOptions =
    "use --render, --csv, --figure or --surface to write files without one.\n";

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Without a window, Qt's warnings about the desktop session (no runtime folder, a feature the
// offscreen platform lacks) say nothing about the files written; its errors still come through.
void PassOnlyErrors(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "zephyl: %s\n", message.toLocal8Bit().constData());
    }
}

// What Qt says while its platform starts, held back: if the start fails, one line of ours
// replaces it all; if it succeeds, it is passed on as it came.
struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};
std::vector<HeldMessage> heldMessages;

void HoldOrRefuse(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fputs("zephyl: no display could be opened for the window; ", stderr);
        std::fputs(kUseFileOptions, stderr);
        std::_Exit(1);
    }
    heldMessages.push_back({type, context.category != nullptr ? context.category : "", text});
}

void PassOnHeldMessages() {
    for (const HeldMessage& message : heldMessages) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
        qt_message_output(message.type, context, message.text);
    }
    heldMessages.clear();
}

// Named for every window: with only the Liberation fonts installed, the generic sans face resolves
// to Liberation Mono. Liberation Sans comes with the package's fonts-liberation2; the size stays
// the platform's.
void UseInterfaceFont() {
    QFont font = QApplication::font();
    font.setFamily(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    QApplication::setFont(font);
}

}  // namespace

void HoldClosedStandardStreams() {
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
        // Open the other way, so that its use fails. The lowest free number is this one, as the
        // ones below are open or held already.
        open("/dev/null", stream == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    }
}

void ChooseFilePlatform(FileText text) {
    // Qt's minimal platform starts no font database unless asked to: fontconfig reads its whole
    // configuration before the first font, about a quarter of a small run that draws no text.
    // Offscreen draws text as the window would.
    qputenv("QT_QPA_PLATFORM", text == FileText::Drawn ? "offscreen" : "minimal");
    qInstallMessageHandler(PassOnlyErrors);
}

bool DisplayNamed() {
    if (IsSet("QT_QPA_PLATFORM") || IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY")) return true;
    std::fputs(
        "zephyl: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); run it from a "
        "desktop session, or ",
        stderr);
    std::fputs(kUseFileOptions, stderr);
    return false;
}

std::unique_ptr<QApplication> StartApplication(char* programName, bool withWindow) {
    // Qt sees only the program's name, so that no option is taken as its own. Both live as long
    // as the application, as Qt requires.
    static int argc = 1;
    static char* argv[] = {programName, nullptr};
    const QtMessageHandler previous = withWindow ? qInstallMessageHandler(HoldOrRefuse) : nullptr;
    auto application = std::make_unique<QApplication>(argc, argv);
    if (withWindow) {
        qInstallMessageHandler(previous);
        PassOnHeldMessages();
    }
    QApplication::setApplicationName(QStringLiteral("Zephyl"));
    QApplication::setApplicationVersion(QStringLiteral(ZEPHYL_VERSION));
    UseInterfaceFont();
    // Decoding the icon costs a start-up without a window about a twentieth of its time.
    if (withWindow) QApplication::setWindowIcon(QIcon(QStringLiteral(":/zephyl/zephyl.png")));
    return application;
}

int EndFileRun(int status) {
#ifdef __SANITIZE_ADDRESS__
    return status;
#else
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
#endif
}
