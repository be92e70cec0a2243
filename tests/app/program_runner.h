#pragma once
// Runs the zephyl program in its own process, with no display unless asked for one.
#include <QProcess>
#include <QStringList>
#include <string>
#include <utility>

struct ProgramRun {
    bool finished = false;
    int status = -1;
    std::string out, err;
};

enum class Platform { None, Offscreen };

inline QProcessEnvironment ProgramEnvironment(Platform platform) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(name));
    }
    if (platform == Platform::Offscreen) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    return environment;
}

inline ProgramRun WaitForProgram(QProcess& process) {
    ProgramRun run;
    run.finished = process.waitForFinished(120000);
    if (!run.finished) process.kill();
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

using EnvironmentSetting = std::pair<QString, QString>;  // a variable's name and value

inline ProgramRun RunZephyl(const QStringList& arguments, Platform platform = Platform::None,
                            const QList<EnvironmentSetting>& settings = {}) {
    QProcessEnvironment environment = ProgramEnvironment(platform);
    for (const auto& [name, value] : settings) environment.insert(name, value);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ZEPHYL_PROGRAM), arguments);
    return WaitForProgram(process);
}

// A shell command line, with the program's path in $ZEPHYL, for what QProcess cannot set up:
// a closed stream, a redirection, an argument that is not UTF-8.
inline ProgramRun RunInShell(const QString& commandLine) {
    QProcessEnvironment environment = ProgramEnvironment(Platform::None);
    environment.insert(QStringLiteral("ZEPHYL"), QStringLiteral(ZEPHYL_PROGRAM));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), commandLine});
    return WaitForProgram(process);
}
