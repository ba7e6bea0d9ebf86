#include "PictureApplication.h"

#include "Language.h"
#include "Temporaries.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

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
    if (FRuntime) qunsetenv("XDG_RUNTIME_DIR");
    FHolder = nullptr;
}

void TPictureApplication::Ensure()
{
    if (!FHolder || FHolder->FApplication) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Without one, Qt would make and leave $TMPDIR/runtime-$USER.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        auto runtime = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tovrim-cli-runtime.XXXXXX"));
        if (runtime->isValid()) {
            FHolder->FRuntimeRegistered = std::make_unique<TRegisteredTemporary>(runtime->path());
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
            FHolder->FRuntime = std::move(runtime);
        }
    }
    FHolder->FPreviousHandler = qInstallMessageHandler(QuietHandler);
    FHolder->FApplication = std::make_unique<QApplication>(argc, argv);
    // Qt sets the C library's locale from the environment alone.
    UseUsersLocale();
}
