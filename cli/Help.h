#pragma once
// tovrim-cli's help in the user's language: CLI11's labels, group names and names of values
// translated, and the columns lined up by the width that the characters take on a terminal
// (CLI11 counts bytes, which a Japanese text has three of for each two columns).

#include <string>

namespace CLI {
class App;
class Error;
}

// Before any subcommand is added, which takes the application's formatter and help flag over.
void UseTranslatedHelp(CLI::App& app);
// Before a help page is printed, once every subcommand is added: the groups and the names of
// the values that options take.
void TranslateHelpNames(CLI::App& app);
// A usage error of the command line in the user's language, naming the options as CLI11 does
// (its own text where it is of a kind not known here).
std::string UsageMessage(const CLI::Error& error);
