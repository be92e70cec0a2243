// zephyl: opens the window FrmZephyl and runs the event loop until it is closed.
#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstdlib>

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

}  // namespace

int main(int argc, char** argv) {
    if (!DisplayAvailable()) {
        std::fputs(
            "zephyl: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); "
            "run it from a desktop session.\n",
            stderr);
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zephyl"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/zephyl/zephyl.png")));
    FrmZephyl window;
    window.show();
    return QApplication::exec();
}
