// Tovrim: a neural network that learns to add.

#include "CommandLine.h"
#include "TovrimU.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    if (const std::optional<int> answered = AnswerCommandLine(argc, argv)) return *answered;

    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(TOVRIM_VERSION));
    // Ties the window to its desktop entry, so that docks and task bars group it under the launcher.
    QGuiApplication::setDesktopFileName(QStringLiteral(TOVRIM_PROGRAM_ID));
#ifndef Q_OS_WIN
    // Windows takes the icon from the program file; elsewhere it comes from the resources.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/MAINICON")));
#endif
    TTovrimF TovrimF;
    TovrimF.show();
    return app.exec();
}
