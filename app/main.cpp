// Tovrim: a neural network that learns to add.

#include "TovrimU.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
#ifndef Q_OS_WIN
    // Windows takes the icon from the program file; elsewhere it comes from the resources.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/MAINICON")));
#endif
    TTovrimF TovrimF;
    TovrimF.show();
    return app.exec();
}
