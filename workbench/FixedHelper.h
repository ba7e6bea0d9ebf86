#pragma once
// tovrim-fixed started with a mode, and the stream to it (FixedProtocol.h): its input written
// as the caller makes it, its answers read meanwhile. Internal to the export.
//
// A process and pipes of its own rather than QProcess, which would ignore SIGPIPE in the whole
// program (tovrim-cli ends by SIGPIPE when its reader goes away); the stream to the helper is a
// socket, written without SIGPIPE, so a helper that stops reading shows as its own failure.

#include <QString>

#include <string>
#include <string_view>
#include <sys/types.h>

class TFixedHelper {
public:
    // Starts helper in mode and sends the protocol's first line and the network file.
    TFixedHelper(const QString& helper, const char* mode, const std::string& networkFile);
    ~TFixedHelper();
    TFixedHelper(const TFixedHelper&) = delete;
    TFixedHelper& operator=(const TFixedHelper&) = delete;

    void Write(std::string_view bytes);
    // Ends the input and waits for the helper; its answer, or Exception with its reason.
    std::string Finish();

private:
    // Moves what can move: input out, answers in; waits for one of them when wait is set.
    void Pump(bool wait);
    void CloseAll();

    QString FHelper;
    pid_t FPid = -1;
    int FIn = -1, FOut = -1, FErr = -1;
    std::string FPending, FAnswer, FErrors;
};
