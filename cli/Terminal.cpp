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

namespace {
bool quiet = false;
std::size_t progressWidth = 0;  // of the line on the terminal now, in columns
// Whether a progress line shows now, for a signal handler.
std::atomic<bool> progressShown{false};
} // namespace

int DisplayWidth(const QString& text)
{
    int width = 0;
    for (const char32_t c : text.toUcs4())
        width += (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
                         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                         (c >= 0xFFE0 && c <= 0xFFE6)
                     ? 2
                     : 1;
    return width;
}

void SetQuiet(bool on)
{
    quiet = on;
}

bool ProgressWanted()
{
    return !quiet && isatty(fileno(stderr));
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
