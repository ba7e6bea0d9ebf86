#pragma once
// Texts as a terminal shows them: names that are bytes (file names, a table's column names and
// classes) made printable, and the columns a text takes.

#include <QString>

#include <string>
#include <string_view>

// UTF-8 as it is, every byte that is not part of a UTF-8 character escaped as \xHH, and so every
// control character (below 0x20, and 0x7F): a line feed as \n, a carriage return as \r.
std::string DisplayName(std::string_view bytes);

// The columns that text takes on a terminal: East Asian wide characters take two.
int DisplayWidth(const QString& text);
