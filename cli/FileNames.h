#pragma once
// Texts and file names from the command line, and texts for messages.

#include <QString>

#include <string>

// A text from the command line (UTF-8).
QString TextArgument(const std::string& argument);
// A file name from the command line, as the file system spells it.
QString FileArgument(const std::string& argument);
std::string Utf8(const QString& text);

// A file named on the command line as a picture's title names it: without its folder.
QString TitleName(const std::string& argument);
