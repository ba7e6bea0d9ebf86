/*
 * Runs the helper program as a child process and talks to it over three channels. Its standard
 * input is one end of a socket pair, and its standard output and error are pipes. The constructor
 * sends the protocol's first line and the network file. Write queues further input in FPending,
 * and Pump sends what the socket takes without blocking while draining both outputs into FAnswer
 * and FErrors, so neither side stalls on a full buffer. Finish is called once after the writes: it
 * flushes, ends the input, reads until both outputs close, reaps the child and returns its answer
 * or throws.
 */
#include "FixedHelper.h"

#include "Errors.h"
#include "Translation.h"
#include "fixed/FixedProtocol.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Input is taken from the pending bytes in pieces; more than this waits until the helper reads.
constexpr std::size_t MaxPending = 1 << 20;

// error is an errno-style number, shown through strerror in the user's language.
[[noreturn]] void CannotStart(const QString& helper, int error)
{
    throw Exception(Tr("FixedHelper", "cannot start the program that runs fixed-point networks: %1: %2")
                        .arg(helper, QString::fromLocal8Bit(std::strerror(error))));
}

// Takes the descriptor by reference and sets it to -1, which Pump and Finish read as closed; a
// second call does nothing.
void CloseFd(int& fd)
{
    if (fd >= 0) ::close(fd);
    fd = -1;
}

} // namespace

TFixedHelper::TFixedHelper(const QString& helper, const char* mode, const std::string& networkFile) : FHelper(helper)
{
    // All start at -1, so the cleanup below closes only the descriptors that were made.
    int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1};
    // Close-on-exec keeps the parent's ends out of the child; the dup2 copies made for the child's
    // 0, 1 and 2 do not carry that flag, so only those survive the exec.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in) != 0 || ::pipe2(out, O_CLOEXEC) != 0 ||
        ::pipe2(err, O_CLOEXEC) != 0) {
        const int error = errno;
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
            if (fd >= 0) ::close(fd);
        CannotStart(helper, error);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads its input from in[1]; in[0] stays here as the writing end.
    posix_spawn_file_actions_adddup2(&actions, in[1], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    const QByteArray path = QFile::encodeName(helper);
    char* argv[] = {const_cast<char*>(path.constData()), const_cast<char*>(mode), nullptr};
    // posix_spawn returns its error number rather than setting errno, hence spawned is what
    // CannotStart gets.
    const int spawned = ::posix_spawn(&FPid, path.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[1]);
    ::close(out[1]);
    ::close(err[1]);
    FIn = in[0];
    FOut = out[0];
    FErr = err[0];
    // A throwing constructor runs no destructor, so the descriptors are closed here; FPid -1 marks
    // that there is no child.
    if (spawned != 0) {
        FPid = -1;
        CloseAll();
        CannotStart(helper, spawned);
    }
    ::fcntl(FIn, F_SETFL, ::fcntl(FIn, F_GETFL) | O_NONBLOCK);
    // The header line and the size line go first; the file's bytes follow, exactly that many of
    // them.
    Write(std::string(fixedprotocol::Program) + " " + TOVRIM_VERSION + "\n" + fixedprotocol::Network + " " +
          std::to_string(networkFile.size()) + "\n");
    Write(networkFile);
}

TFixedHelper::~TFixedHelper()
{
    // Whatever it was doing ends: its input at its end, its answers unread.
    CloseAll();
    // Finish sets FPid to -1, so a finished helper is not waited for twice.
    if (FPid > 0) {
        int status = 0;
        while (::waitpid(FPid, &status, 0) < 0 && errno == EINTR) {}
    }
}

void TFixedHelper::CloseAll()
{
    CloseFd(FIn);
    CloseFd(FOut);
    CloseFd(FErr);
}

// Blocks only while more than MaxPending bytes are queued. Writing 3 MiB at once, for example,
// waits until at most 1 MiB is left. It also stops once FIn is closed because the helper stopped
// reading.
void TFixedHelper::Write(std::string_view bytes)
{
    FPending.append(bytes);
    Pump(false);
    while (FPending.size() > MaxPending && FIn >= 0) Pump(true);
}

void TFixedHelper::Pump(bool wait)
{
    // The outputs are read even while writing, so a helper blocked on a full output pipe still
    // gets its answers taken and goes on reading.
    pollfd fds[3] = {{FIn, POLLOUT, 0}, {FOut, POLLIN, 0}, {FErr, POLLIN, 0}};
    // poll skips negative descriptors; with nothing queued, a writable socket would otherwise wake
    // every wait at once.
    if (FPending.empty()) fds[0].fd = -1;
    // With every descriptor closed, a poll with no timeout would wait for ever.
    if (fds[0].fd < 0 && fds[1].fd < 0 && fds[2].fd < 0) return;
    if (::poll(fds, 3, wait ? -1 : 0) < 0) return;
    if (fds[0].revents & (POLLOUT | POLLERR | POLLHUP)) {
        // MSG_NOSIGNAL turns a vanished reader into an EPIPE error here rather than a SIGPIPE for
        // the whole program.
        const ssize_t sent = ::send(FIn, FPending.data(), FPending.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            FPending.erase(0, static_cast<std::size_t>(sent));
        } else if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            // The helper reads no more: it ended, and says why.
            FPending.clear();
            CloseFd(FIn);
        }
    }
    // One read per ready descriptor per pump. End of file, or an error other than EAGAIN or EINTR,
    // closes the descriptor, which ends Finish's loop.
    const auto read = [](int& fd, short revents, std::string& into) {
        if (fd < 0 || !(revents & (POLLIN | POLLERR | POLLHUP))) return;
        char buffer[65536];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0)
            into.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || (errno != EAGAIN && errno != EINTR))
            CloseFd(fd);
    };
    read(FOut, fds[1].revents, FAnswer);
    read(FErr, fds[2].revents, FErrors);
}

std::string TFixedHelper::Finish()
{
    while (!FPending.empty() && FIn >= 0) Pump(true);
    // The helper sees end of input only now; its outputs close only after that.
    CloseFd(FIn);
    while (FOut >= 0 || FErr >= 0) Pump(true);
    int status = 0;
    while (::waitpid(FPid, &status, 0) < 0 && errno == EINTR) {}
    FPid = -1;
    // On a clean exit with status 0, anything written to standard error is ignored.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return FAnswer;
    QString reason = QString::fromUtf8(FErrors).trimmed();
    // For a child ended by a signal, the signal replaces whatever it had written as the reason.
    if (WIFSIGNALED(status)) reason = Tr("FixedHelper", "ended by signal %1").arg(WTERMSIG(status));
    throw Exception(Tr("FixedHelper", "the fixed-point run failed: %1").arg(reason));
}
