#pragma once
// The Qt application that tovrim-cli's pictures need (fonts, Qt Charts): made once, on the
// offscreen platform unless QT_QPA_PLATFORM names another, when the first picture is about to
// be painted, and destroyed when main's TPainting ends (Painting.h). Commands that paint nothing
// never make it.

#include <QtGlobal>

#include <memory>

class QApplication;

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
    std::unique_ptr<QApplication> FApplication;
    QtMessageHandler FPreviousHandler = nullptr;
};
