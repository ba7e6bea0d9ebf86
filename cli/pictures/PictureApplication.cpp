#include "PictureApplication.h"

#include <QApplication>

#include <cstdio>

TPictureApplication* TPictureApplication::FHolder = nullptr;

namespace {

// QApplication keeps references to these for its whole life.
int argc = 1;
char name[] = "tovrim-cli";
char* argv[] = {name, nullptr};

// Qt's own notes about the environment (no runtime folder, no display) are no concern of a
// terminal tool's user; its critical messages still show.
void QuietHandler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

TPictureApplication::TPictureApplication()
{
    FHolder = this;
}

TPictureApplication::~TPictureApplication()
{
    if (FApplication) {
        FApplication.reset();
        qInstallMessageHandler(FPreviousHandler);
    }
    FHolder = nullptr;
}

void TPictureApplication::Ensure()
{
    if (!FHolder || FHolder->FApplication) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    FHolder->FPreviousHandler = qInstallMessageHandler(QuietHandler);
    FHolder->FApplication = std::make_unique<QApplication>(argc, argv);
}
