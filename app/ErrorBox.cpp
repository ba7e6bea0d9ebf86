#include "ErrorBox.h"

#include <QApplication>
#include <QMessageBox>

namespace ErrorBox {

QString BoxText(const QString& message)
{
    if (!message.isEmpty() && message.back() > u'.') return message + u'.';
    return message;
}

void Show(QWidget* window, const std::exception& error)
{
    // The title is the application's name, which Qt derives from the program file's name.
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(),
                    BoxText(QString::fromUtf8(error.what())), QMessageBox::Ok, window);
    box.exec();
}

} // namespace ErrorBox
