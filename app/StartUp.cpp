/*
 * Installs a message handler from construction until Started(). It holds back Qt's platform
 * messages (category "qt.qpa…"), keeping the first as the reason, and passes every other non-fatal
 * message to the handler it replaced. A fatal message instead prints one line and exits with 1.
 * The state lives at file scope because the handler is a plain function.
 */
#include "StartUp.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char* startingProgram = "Tovrim";
// Qt's first word on the platform: "could not connect to display :0", the reason to give.
std::string platformReason;
QtMessageHandler previous = nullptr;

void Held(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const bool platform = context.category && QByteArray(context.category).startsWith("qt.qpa");
    if (platform && platformReason.empty()) platformReason = message.trimmed().toStdString();
    if (type != QtFatalMsg) {
        if (!platform && previous) previous(type, context, message);
        return;
    }
    std::string line = std::string(startingProgram) + ": cannot show the window: ";
    // Both variables unset or empty means there is no display at all; otherwise the first platform
    // message names the cause.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        line += "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    else
        line += platformReason.empty() ? "no display could be opened" : platformReason;
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    // _Exit ends at once, with no atexit handlers, static destructors or abort.
    std::_Exit(1);
}

} // namespace

TStartUp::TStartUp(const char* program)
{
    startingProgram = program;
    previous = qInstallMessageHandler(Held);
}

TStartUp::~TStartUp()
{
    Started();
}

void TStartUp::Started()
{
    // The destructor also calls this, so a second call must not reinstall the handler again.
    if (!FHolding) return;
    FHolding = false;
    qInstallMessageHandler(previous);
}
