#pragma once
// The terminal: results on standard output, progress on standard error.

#include "DisplayTexts.h"

#include <QString>

#include <string>

// The one message for a failed write to standard output, in the user's language.
std::string StandardOutputFailed();

// Writes results to standard output at once; a failed write raises.
void Print(const std::string& text);

// A warning on standard error, where it does not mix with the results: "tovrim-cli: warning: text".
void Warn(const std::string& text);

// Progress goes to standard error, only when that is a terminal and --quiet was not given.
void SetQuiet(bool quiet);
bool ProgressWanted();
// Whether standard error is a terminal: a person reads it.
bool OnTerminal();
// Reports progress on one terminal line, overwritten by the next report.
void Progress(const std::string& line);
void EndProgress();
// Ends a progress line that is showing, from a signal handler: async-signal-safe.
void EndProgressOnSignal();
