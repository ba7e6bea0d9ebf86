// The floor for Tovrim's start: a bare Qt Widgets window of the window's size, nothing in it.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(904, 641);
    window.setWindowTitle(QStringLiteral("TovrimF"));
    window.show();
    return app.exec();
}
