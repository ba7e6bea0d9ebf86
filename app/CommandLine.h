#pragma once
// Tovrim's only options, --help and --version. They are answered before any window exists,
// so they work without a display (the man page is made from them at build time). Any other
// argument is left to Qt, which takes its own (-platform, -style, …) and ignores the rest.

#include <optional>

// The exit code when an option was answered; nothing when the window is to start.
std::optional<int> AnswerCommandLine(int argc, char* argv[]);
