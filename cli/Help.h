#pragma once
// tovrim-cli's help in the user's language: CLI11's labels, group names and names of values
// translated, and the columns lined up by the width that the characters take on a terminal
// (CLI11 counts bytes, which a Japanese text has three of for each two columns).

namespace CLI {
class App;
}

// Before any subcommand is added, which takes the application's formatter and help flag over.
void UseTranslatedHelp(CLI::App& app);
// Before a help page is printed, once every subcommand is added: the groups and the names of
// the values that options take.
void TranslateHelpNames(CLI::App& app);
