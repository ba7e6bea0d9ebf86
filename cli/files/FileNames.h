#pragma once
// File names from the command line: as the file system spells them, as messages show them.

#include "DisplayTexts.h"

#include <QString>

#include <string>

// A file name from the command line, as the file system spells it.
QString FileArgument(const std::string& argument);

// A file named on the command line as a picture's title names it: without its folder.
QString TitleName(const std::string& argument);

// A file name from the command line is shown in messages by DisplayName (DisplayTexts.h).

// Whether the name reaches the file system unchanged through a QString (Qt decodes names with
// the locale's encoding, and a byte that is no character of it would be lost).
bool Decodable(const std::string& argument);
