#include "Terminal.h"

#include "Errors.h"
#include "Translation.h"

#include <QList>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <iostream>

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#define write _write
#else
#include <unistd.h>
#endif

std::string StandardOutputFailed()
{
    return TrS("Terminal", "cannot write to standard output");
}

void Print(const std::string& text)
{
    std::cout << text << std::flush;
    if (!std::cout) throw Exception(StandardOutputFailed());
}

void Warn(const std::string& text)
{
    std::cerr << "tovrim-cli: " << Tr("Terminal", "warning: %1").arg(QString::fromStdString(text)).toStdString()
              << std::endl;
}

namespace {
bool quiet = false;
std::size_t progressWidth = 0;  // of the line on the terminal now, in columns
// Whether a progress line shows now, for a signal handler.
std::atomic<bool> progressShown{false};
} // namespace

void SetQuiet(bool on)
{
    quiet = on;
}

bool OnTerminal()
{
    return isatty(fileno(stderr));
}

bool ProgressWanted()
{
    return !quiet && OnTerminal();
}

void Progress(const std::string& line)
{
    // Only a carriage return: no terminal escape sequence, which a dumb terminal would show.
    // Widths in terminal columns, which a Japanese line has more bytes than.
    std::fprintf(stderr, "\r%s", line.c_str());
    const auto width = static_cast<std::size_t>(DisplayWidth(QString::fromStdString(line)));
    if (width < progressWidth) std::fprintf(stderr, "%*s", static_cast<int>(progressWidth - width), "");
    progressWidth = std::max(progressWidth, width);
    std::fflush(stderr);
    progressShown = true;
}

void EndProgress()
{
    if (!progressShown) return;
    std::fprintf(stderr, "\r%*s\r", static_cast<int>(progressWidth), "");
    std::fflush(stderr);
    progressWidth = 0;
    progressShown = false;
}

void EndProgressOnSignal()
{
    // The last progress stays on its own line; what the shell writes next starts below it.
    if (progressShown && ::write(2, "\n", 1) < 0) return;
}
