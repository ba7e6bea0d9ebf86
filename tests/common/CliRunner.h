#pragma once
// Runs the real tovrim-cli, as a person or a script would.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <functional>
#include <optional>
#include <span>

struct Result {
    int code;  // the exit code, or -1 when a signal ended the program
    QByteArray out;
    QString err;
};

// Runs program (a tovrim-cli, of the build or a copy) with arguments and input. environment:
// entries "NAME=value" added to the test's own environment, "NAME" taken out of it; in the order
// given.
inline Result RunProgram(const QString& program, const QStringList& arguments, const QByteArray& input = {},
                         const QStringList& environment = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& entry : environment) {
        if (entry.contains('=')) env.insert(entry.section('=', 0, 0), entry.section('=', 1));
        else env.remove(entry);
    }
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            QString::fromUtf8(process.readAllStandardError())};
}

// The tovrim-cli of the build.
inline Result Cli(const QStringList& arguments, const QByteArray& input = {}, const QStringList& environment = {})
{
    return RunProgram(QStringLiteral(TOVRIM_CLI), arguments, input, environment);
}

// tovrim-cli copied into prefix/bin as installation lays it out, and the folder where it then
// looks for the programs that it starts (libexec/tovrim), made and empty; cli is empty when
// either cannot be made.
struct TInstalledCli {
    QString cli, programs;
};
inline TInstalledCli InstallCli(const QString& prefix)
{
    if (!QDir().mkpath(prefix + "/bin")) return {};
    const QString bin = QFileInfo(prefix + "/bin").canonicalFilePath();
    const QString programs = QDir::cleanPath(bin + QStringLiteral("/" TOVRIM_PROGRAMS_FROM_BINDIR));
    if (!QDir().mkpath(programs) || !QFile::copy(QStringLiteral(TOVRIM_CLI), bin + "/tovrim-cli")) return {};
    return {bin + "/tovrim-cli", programs};
}

inline QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A run of tovrim-cli and what it must give: its exit code, a text that its standard error holds,
// and, where given, its whole standard output.
struct TCliCase {
    QStringList arguments;
    int code = 0;
    QString message;
    QByteArray input = {};
    std::optional<QString> out = std::nullopt;
};

// Runs each case, traced by its arguments, checks what it gives, then hands its result to also
// for what every case of the test must leave (files kept, nothing printed).
inline void ExpectEach(std::span<const TCliCase> cases, const std::function<void(const Result&)>& also = {})
{
    for (const TCliCase& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Result r = Cli(c.arguments, c.input);
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        if (c.out) {
            EXPECT_EQ(QString::fromUtf8(r.out), *c.out);
        }
        if (also) also(r);
    }
}
