/*
 * Keeps one list, for the whole process, of every picture option that AddPictureOption registers,
 * each with its command and the name endings that make it paint. DecidePainting gives the app a
 * callback that CLI11 runs after the command line is read. The callback looks, among the chosen
 * subcommands, for a registered option of that command that paints. It calls PicturesNeeded on the
 * first one it finds and stops there. Every option must be registered before parse runs, because
 * the callback reads the list only then.
 */
#include "PictureOptions.h"

#include "Arguments.h"
#include "Painting.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

// Holds pointers to the command and option objects that app owns, so an entry is valid only while
// app lives.
struct TPictureOption {
    const CLI::App* command;
    const CLI::Option* option;
    std::vector<std::string> paintingSuffixes;

    // Example with suffixes {".png", ".svg"}: "Loss.PNG" is lowercased to "loss.png", which ends
    // in ".png", so it paints; "loss.csv" does not.
    bool Paints() const
    {
        // An option that was not given has no result to read, so this check comes first.
        if (option->count() == 0) return false;
        if (paintingSuffixes.empty()) return true;
        // Only the first value is looked at.
        std::string name = option->results().front();
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return std::any_of(paintingSuffixes.begin(), paintingSuffixes.end(),
                           [&](const std::string& suffix) { return name.ends_with(suffix); });
    }
};

// Every picture option of every command, as registered.
std::vector<TPictureOption>& PictureOptions()
{
    // A function-local static is made on its first call, so registering does not depend on the
    // order in which files' globals are set up.
    static std::vector<TPictureOption> options;
    return options;
}

CLI::Option* Registered(CLI::App& command, CLI::Option* option, const std::vector<std::string>& paintingSuffixes)
{
    PictureOptions().push_back({&command, option, paintingSuffixes});
    // Returns the option with its file-name check added, so callers can chain further settings.
    return option->check(FileName());
}

} // namespace

CLI::Option* AddPictureOption(CLI::App& command, const std::string& name, std::string& file,
                              const std::string& description, const std::vector<std::string>& paintingSuffixes)
{
    return Registered(command, command.add_option(name, file, description), paintingSuffixes);
}

CLI::Option* AddPictureOption(CLI::App& command, const std::string& name, std::optional<std::string>& file,
                              const std::string& description, const std::vector<std::string>& paintingSuffixes)
{
    return Registered(command, command.add_option(name, file, description), paintingSuffixes);
}

void DecidePainting(CLI::App& app)
{
    // Run by CLI11 after parsing and checking the whole command line, before any command's own
    // callback.
    app.parse_complete_callback([&app] {
        // With no filter, get_subcommands() yields the subcommands that this command line chose.
        for (const CLI::App* command : app.get_subcommands())
            for (const TPictureOption& picture : PictureOptions())
                if (picture.command == command && picture.Paints()) {
                    // The return ensures PicturesNeeded is called at most once, even when several
                    // options paint.
                    PicturesNeeded();
                    return;
                }
    });
}
