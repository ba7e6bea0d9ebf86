// Tovrim: a neural network that learns to add.

#include "CommandLine.h"
#include "StartUp.h"
#include "TovrimU.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

int main(int argc, char* argv[])
{
    if (const std::optional<int> answered = AnswerCommandLine(argc, argv)) return *answered;

    TStartUp start("Tovrim");
    QApplication app(argc, argv);
    start.Started();
    QApplication::setApplicationVersion(QStringLiteral(TOVRIM_VERSION));
    // Ties the window to its desktop entry, so that docks and task bars group it under the launcher.
    QGuiApplication::setDesktopFileName(QStringLiteral(TOVRIM_PROGRAM_ID));
    TTovrimF TovrimF;
    TovrimF.show();
#ifndef Q_OS_WIN
    // Windows takes the icon from the program file; elsewhere it comes from the resources, read
    // once the window is on the screen: decoding its sizes is no part of getting there.
    QTimer::singleShot(0, &app, [] {
        QIcon icon;
        for (const int size : {16, 24, 32, 48, 64, 128, 256})
            icon.addFile(QStringLiteral(":/icons/MAINICON-%1.png").arg(size), QSize(size, size));
        QApplication::setWindowIcon(icon);
    });
#endif
    return app.exec();
}
