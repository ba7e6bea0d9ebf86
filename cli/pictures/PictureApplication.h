#pragma once
// The Qt application that tovrim-cli's pictures need (fonts, Qt Charts): made once, on the
// offscreen platform unless QT_QPA_PLATFORM names another, when the first picture is about to
// be painted, and destroyed when main's TPainting ends (Painting.h). Commands that paint nothing
// never make it. Where XDG_RUNTIME_DIR is unset, the application is given a private runtime
// folder of its own, removed with it, so that Qt makes none of its own in the temporary folder.

#include <QtGlobal>

#include <memory>

class QApplication;
class QTemporaryDir;
class TRegisteredTemporary;

class TPictureApplication {
public:
    // TPainting holds the one object, for the whole run: it must outlive every command.
    TPictureApplication();
    ~TPictureApplication();
    TPictureApplication(const TPictureApplication&) = delete;
    TPictureApplication& operator=(const TPictureApplication&) = delete;

    // Makes the application unless it exists.
    static void Ensure();

private:
    static TPictureApplication* FHolder;
    std::unique_ptr<QTemporaryDir> FRuntime;
    std::unique_ptr<TRegisteredTemporary> FRuntimeRegistered;
    std::unique_ptr<QApplication> FApplication;
    QtMessageHandler FPreviousHandler = nullptr;
};
