/*
 * Answers the help and version options from argv alone, before any application object exists, by
 * writing their text to standard output and returning an exit code. Other arguments give no
 * answer, so the caller goes on to start the window. The help text comes from the parser, and the
 * version line joins the program's file name to the build's version. The exit code is 0, or 1 when
 * flushing standard output fails.
 */
#include "CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

std::optional<int> AnswerCommandLine(int argc, char* argv[])
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Watch a small neural network learn to add. Press 学習 (train) to train a 2-5-2-1 network\n"
        "on the 121 sums of 0..10 + 0..10 and see its error and its diagram; type two numbers and\n"
        "press 加算 (add) for the network's answer. The window takes no options of its own."));
    // Our own options rather than addHelpOption(), whose --help-all needs an application object.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Display this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Display the version and exit."));
    parser.addOption(help);
    parser.addOption(version);

    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    // Unknown arguments are no error: they may be Qt's.
    parser.parse(arguments);

    // An empty argv falls back to "Tovrim"; completeBaseName drops the folder and the last suffix,
    // so "/usr/bin/tovrim.exe" becomes "tovrim".
    const QString program = QFileInfo(arguments.value(0, QStringLiteral("Tovrim"))).completeBaseName();
    QString text;
    // Help is tested first, so with both options given only the help is printed.
    if (parser.isSet(help)) {
        // Without an application object the parser cannot name the program.
        text = parser.helpText().replace(QStringLiteral("<executable_name>"), program);
    } else if (parser.isSet(version)) {
        text = program + u' ' + QStringLiteral(TOVRIM_VERSION) + u'\n';
    } else {
        return std::nullopt;
    }
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
