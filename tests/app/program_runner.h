#pragma once
// Runs the zephyl program in its own process, with no display unless asked for one.
#include <QProcess>
#include <QStringList>
#include <string>

struct ProgramRun {
    bool finished = false;
    int status = -1;
    std::string out, err;
};

enum class Platform { None, Offscreen };

inline ProgramRun RunZephyl(const QStringList& arguments, Platform platform = Platform::None) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(name));
    }
    if (platform == Platform::Offscreen) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ZEPHYL_PROGRAM), arguments);
    ProgramRun run;
    run.finished = process.waitForFinished(120000);
    if (!run.finished) process.kill();
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}
