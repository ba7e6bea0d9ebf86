#include "Temporaries.h"

#include "Terminal.h"

#include <QFile>

#include <atomic>
#include <csignal>

#ifndef _WIN32
#include <unistd.h>
#endif

struct TTemporarySlot {
    std::atomic<const char*> name{nullptr};
    TTemporarySlot* next = nullptr;
};

namespace {

std::atomic<TTemporarySlot*> temporaries{nullptr};

#ifndef _WIN32
// Every signal whose default action ends the process and that a handler can catch.
constexpr int TerminatingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGPIPE,   SIGALRM, SIGTERM,
                                      SIGUSR1, SIGUSR2, SIGPROF, SIGVTALRM, SIGXCPU, SIGXFSZ};
#else
constexpr int TerminatingSignals[] = {SIGINT, SIGTERM};
#endif

extern "C" void RemoveTemporariesAndEnd(int signal)
{
    for (TTemporarySlot* slot = temporaries.load(); slot; slot = slot->next)
        if (const char* name = slot->name.load())
            if (::unlink(name) != 0) ::rmdir(name);  // an empty folder, such as a private runtime folder
    EndProgressOnSignal();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

TRegisteredTemporary::TRegisteredTemporary(const QString& path) : FName(QFile::encodeName(path).toStdString())
{
    for (TTemporarySlot* slot = temporaries.load(); slot; slot = slot->next) {
        const char* expected = nullptr;
        if (slot->name.compare_exchange_strong(expected, FName.c_str())) {
            FSlot = slot;
            return;
        }
    }
    FSlot = new TTemporarySlot;  // never freed: the handler may be reading it
    FSlot->name.store(FName.c_str());
    FSlot->next = temporaries.load();
    while (!temporaries.compare_exchange_weak(FSlot->next, FSlot)) {
    }
}

TRegisteredTemporary::~TRegisteredTemporary()
{
    FSlot->name.store(nullptr);
}

void RemoveTemporariesOnSignals()
{
    for (const int signal : TerminatingSignals) {
#ifndef _WIN32
        // A signal that the caller chose to ignore (nohup, a shell's trap '') stays ignored.
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
#endif
        std::signal(signal, &RemoveTemporariesAndEnd);
    }
}

#ifndef _WIN32
TSignalsHeld::TSignalsHeld()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : TerminatingSignals) sigaddset(&set, signal);
    sigprocmask(SIG_BLOCK, &set, &FPrevious);
}

TSignalsHeld::~TSignalsHeld()
{
    sigprocmask(SIG_SETMASK, &FPrevious, nullptr);
}
#endif
