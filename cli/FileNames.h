#pragma once
// Texts and file names from the command line, and texts for messages.

#include "DisplayTexts.h"

#include <QString>

#include <string>

// A text from the command line, or any UTF-8 text that a message shows.
QString TextArgument(const std::string& argument);
// A file name from the command line, as the file system spells it.
QString FileArgument(const std::string& argument);
std::string Utf8(const QString& text);

// A file named on the command line as a picture's title names it: without its folder.
QString TitleName(const std::string& argument);

// A file name from the command line is shown in messages by DisplayName (DisplayTexts.h).

// Whether the name reaches the file system unchanged through a QString (Qt decodes names with
// the locale's encoding, and a byte that is no character of it would be lost).
bool Decodable(const std::string& argument);
