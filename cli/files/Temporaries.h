#pragma once
// The temporary files that a command has made and not yet put in place (its outputs' new
// contents, standard input's spool): registered while they exist, so that a terminating signal
// removes them before it ends the program. The registry is a list that a signal handler may
// walk at any moment: it only grows, its links and names are atomic, and a slot is never freed,
// only emptied for the next temporary file.

#include <QString>

#include <string>

#ifndef _WIN32
#include <csignal>
#endif

struct TTemporarySlot;

// Registers a temporary file's name (or an empty folder's) for removal on a signal while this
// object lives.
class TRegisteredTemporary {
public:
    explicit TRegisteredTemporary(const QString& path);
    ~TRegisteredTemporary();
    TRegisteredTemporary(const TRegisteredTemporary&) = delete;
    TRegisteredTemporary& operator=(const TRegisteredTemporary&) = delete;

private:
    std::string FName;
    TTemporarySlot* FSlot = nullptr;
};

// Removes the registered temporary files when the process gets a signal whose default ends it
// (SIGINT, SIGTERM, SIGHUP, SIGPIPE, ...), then ends it by that signal. A signal that was
// ignored when the program started stays ignored. Called once at start.
void RemoveTemporariesOnSignals();

// Holds those signals back while it lives: files being replaced together are not left half
// replaced by one.
#ifndef _WIN32
class TSignalsHeld {
public:
    TSignalsHeld();
    ~TSignalsHeld();
    TSignalsHeld(const TSignalsHeld&) = delete;
    TSignalsHeld& operator=(const TSignalsHeld&) = delete;

private:
    sigset_t FPrevious;
};
#else
struct TSignalsHeld {};
#endif
