// completion: the shell completion of tovrim-cli for bash, zsh or fish, made from the program's
// own description of its subcommands and options, so that no shell can miss a new option.

#include "Subcommands.h"
#include "Terminal.h"
#include "Translation.h"

#include <CLI/CLI.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace {

// CLI11 fills this from the SHELL argument before the callback runs.
struct TCompletionOptions {
    std::string shell;
};

// What an option or argument takes, as completion offers it.
enum class TTakes { Nothing, Choice, File, Value };

struct TOption {
    std::vector<std::string> names;  // "--presses", "-o"
    std::string help;
    TTakes takes = TTakes::Nothing;
    std::vector<std::string> choices;
    bool list = false;  // a choice takes several of them, comma-separated
};

struct TCommand {
    std::string name, help;
    std::vector<TOption> options;
    bool files = false;                  // its arguments name files
    std::vector<std::string> arguments;  // or are one of these
};

// Empty pieces are dropped, so "a||b" gives two parts and an empty text gives none.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::istringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);)
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// The option's validator of that name, if it has one.
CLI::Validator* Named(CLI::Option& option, const std::string& name)
{
    // Walks the validators by index until CLI11 throws OptionNotFound for an index past the last
    // one.
    for (int index = 0;; ++index) {
        try {
            CLI::Validator* validator = option.get_validator(index);
            if (validator->get_name() == name) return validator;
        } catch (const CLI::OptionNotFound&) {
            return nullptr;  // past the last one
        }
    }
}

TTakes Takes(CLI::Option& option, std::vector<std::string>& choices)
{
    // An option that expects no value, such as a flag, offers nothing after it.
    if (option.get_expected_max() == 0) return TTakes::Nothing;
    // A validator named "choice" lists its choices in its description, for example "bash|zsh|fish"
    // for completion's own SHELL, so completion offers the same names the help shows.
    if (CLI::Validator* choice = Named(option, "choice")) {
        choices = Split(choice->get_description(), '|');
        return TTakes::Choice;
    }
    // A validator named FILE marks a file name. Any other value is free text, and completion
    // offers nothing for it.
    return Named(option, "FILE") ? TTakes::File : TTakes::Value;
}

TCommand Describe(CLI::App& app)
{
    TCommand command{app.get_name(), app.get_description(), {}, false, {}};
    for (CLI::Option* option : app.get_options()) {
        // An old name kept for scripts is not offered.
        if (option->get_group().empty()) continue;
        std::vector<std::string> choices;
        const TTakes takes = Takes(*option, choices);
        // Positional arguments add no option names; they only say whether the command's free words
        // are files or one of a fixed set.
        if (option->get_positional()) {
            command.files = command.files || takes == TTakes::File;
            if (takes == TTakes::Choice) command.arguments = choices;
            continue;
        }
        // An option whose delimiter is a comma takes a list, which each shell completes one name
        // at a time after the last comma.
        TOption described{{}, option->get_description(), takes, choices, option->get_delimiter() == ','};
        for (const std::string& name : option->get_snames()) described.names.push_back("-" + name);
        for (const std::string& name : option->get_lnames()) described.names.push_back("--" + name);
        command.options.push_back(described);
    }
    return command;
}

// Text in single quotes for the shells; a quote inside ends, is escaped and starts again.
std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    // For example, it's becomes 'it'\''s', which bash, zsh and fish all read back as it's.
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string Joined(const std::vector<std::string>& words)
{
    std::string joined;
    for (const std::string& w : words) joined += (joined.empty() ? "" : " ") + w;
    return joined;
}

std::string Bash(const TCommand& top, const std::vector<TCommand>& commands)
{
    std::ostringstream s;
    // The script takes the subcommand to be the first word after the program that does not start
    // with a dash. It then sets shell variables in that subcommand's case branch.
    s << "# bash completion of tovrim-cli, made by 'tovrim-cli completion bash'.\n"
         "_tovrim_cli() {\n"
         "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} command= i\n"
         "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
         "        case ${COMP_WORDS[i]} in -*) ;; *) command=${COMP_WORDS[i]}; break ;; esac\n"
         "    done\n"
         "    local options files= choices= list= value= arguments=\n"
         "    case $command in\n";
    for (const TCommand& c : commands) {
        std::vector<std::string> names, fileOptions, valueOptions;
        s << "    " << c.name << ")\n";
        for (const TOption& o : c.options) {
            names.insert(names.end(), o.names.begin(), o.names.end());
            if (o.takes == TTakes::File) fileOptions.insert(fileOptions.end(), o.names.begin(), o.names.end());
            if (o.takes == TTakes::Value) valueOptions.insert(valueOptions.end(), o.names.begin(), o.names.end());
            // A choice option sets choices only when it is the word just before the cursor, so its
            // values are offered instead of option names.
            if (o.takes == TTakes::Choice)
                for (const std::string& n : o.names)
                    s << "        [[ $prev == " << n << " ]] && choices=" << Quoted(Joined(o.choices))
                      << (o.list ? " list=1" : "") << "\n";
        }
        for (const std::string& n : fileOptions) s << "        [[ $prev == " << n << " ]] && files=1\n";
        for (const std::string& n : valueOptions) s << "        [[ $prev == " << n << " ]] && value=1\n";
        s << "        options=" << Quoted(Joined(names)) << "\n";
        // For a command whose arguments are files, file names are offered unless the word being
        // typed starts with a dash.
        if (c.files) s << "        [[ $cur != -* ]] && files=1\n";
        if (!c.arguments.empty()) s << "        arguments=" << Quoted(Joined(c.arguments)) << "\n";
        s << "        ;;\n";
    }
    std::vector<std::string> names, topOptions;
    // The catch-all branch completes subcommand names for a word without a dash, and top-level
    // options otherwise.
    for (const TCommand& c : commands) names.push_back(c.name);
    for (const TOption& o : top.options) topOptions.insert(topOptions.end(), o.names.begin(), o.names.end());
    // After the case, the checks run in a fixed order: a list, then choices, a free value (nothing
    // is offered), fixed arguments, files, and last the option names. For a list with choices "a b
    // c" and cur "a,", given is "a", rest is " a,b a,c", and only the names not yet written are
    // offered.
    s << "    *)\n"
         "        options="
      << Quoted(Joined(topOptions)) << "\n"
      << "        [[ $cur != -* ]] && { COMPREPLY=($(compgen -W " << Quoted(Joined(names))
      << " -- \"$cur\")); return; }\n"
         "        ;;\n"
         "    esac\n"
         // In a list, the names not given yet follow what is written up to its last comma.
         "    if [[ -n $list && $cur == *,* ]]; then\n"
         "        local given=${cur%,*} name rest=\n"
         "        for name in $choices; do [[ \",$given,\" == *\",$name,\"* ]] || rest+=\" $given,$name\"; done\n"
         "        COMPREPLY=($(compgen -W \"$rest\" -- \"$cur\")); return\n"
         "    fi\n"
         "    if [[ -n $choices ]]; then COMPREPLY=($(compgen -W \"$choices\" -- \"$cur\")); return; fi\n"
         "    if [[ -n $value ]]; then COMPREPLY=(); return; fi\n"
         "    if [[ -n $arguments && $cur != -* ]]; then COMPREPLY=($(compgen -W \"$arguments\" -- \"$cur\")); return; fi\n"
         "    if [[ -n $files && $cur != -* ]]; then COMPREPLY=($(compgen -f -- \"$cur\")); compopt -o filenames 2>/dev/null; "
         "return; fi\n"
         "    COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
         "}\n"
         "complete -F _tovrim_cli tovrim-cli\n";
    return s.str();
}

// The words that describe one option to zsh's _arguments: '-o[help]:file:_files' '--output[help]:file:_files'.
std::string ZshOption(const TOption& o)
{
    std::string help = o.help;
    // Brackets and colons separate the parts of an _arguments spec, so they are blanked out of the
    // help text instead of splitting it.
    for (const char c : std::string("[]:")) std::replace(help.begin(), help.end(), c, ' ');
    std::string action;
    if (o.takes == TTakes::Choice)
        action = o.list ? ":name:_values -s , name " + Joined(o.choices) : ":name:(" + Joined(o.choices) + ")";
    if (o.takes == TTakes::File) action = ":file:_files";
    // A free value still needs its message and action fields. The action is left blank, so zsh
    // offers nothing.
    if (o.takes == TTakes::Value) action = ":value: ";
    std::string words;
    for (const std::string& n : o.names) words += (words.empty() ? "" : " ") + Quoted(n + "[" + help + "]" + action);
    return words;
}

std::string Zsh(const TCommand& top, const std::vector<TCommand>& commands)
{
    std::ostringstream s;
    s << "#compdef tovrim-cli\n# zsh completion of tovrim-cli, made by 'tovrim-cli completion zsh'.\n"
         "_tovrim_cli() {\n    local -a commands=(\n";
    for (const TCommand& c : commands) s << "        " << Quoted(c.name + ":" + c.help) << "\n";
    s << "    )\n    _arguments -C";
    for (const TOption& o : top.options) s << " " << ZshOption(o);
    // The first word completes as a command. After it, *:: shifts the words, so $words[1] is the
    // subcommand when the argument state runs.
    s << " '1: :->command' '*:: :->argument' && return\n"
         "    case $state in\n"
         "    command) _describe command commands ;;\n"
         "    argument)\n"
         "        case $words[1] in\n";
    for (const TCommand& c : commands) {
        s << "        " << c.name << ") _arguments";
        for (const TOption& o : c.options) s << " " << ZshOption(o);
        if (!c.arguments.empty()) s << " " << Quoted("1:argument:(" + Joined(c.arguments) + ")");
        // Other words complete as files for a command that takes files, and to nothing otherwise.
        s << (c.files ? " '*:file:_files'" : " '*: :'") << " ;;\n";
    }
    s << "        esac ;;\n    esac\n}\n_tovrim_cli \"$@\"\n";
    return s.str();
}

std::string Fish(const TCommand& top, const std::vector<TCommand>& commands)
{
    std::ostringstream s;
    s << "# fish completion of tovrim-cli, made by 'tovrim-cli completion fish'.\n"
         "complete -c tovrim-cli -f\n";
    const auto option = [&](const std::string& condition, const TOption& o) {
        s << "complete -c tovrim-cli -n " << Quoted(condition);
        // Long names go to -l without their dashes, and short names go to -s without theirs.
        for (const std::string& n : o.names) s << (n.starts_with("--") ? " -l " + n.substr(2) : " -s " + n.substr(1));
        // A list: each name after the ones written, up to the last comma.
        if (o.takes == TTakes::Choice && o.list)
            s << " -x -a " << Quoted("(__fish_complete_list , \"string split ' ' '" + Joined(o.choices) + "'\")");
        else if (o.takes == TTakes::Choice) s << " -x -a " << Quoted(Joined(o.choices));
        // -r makes the option require a value and -F brings file names back for it; -x requires a
        // value and offers no files.
        if (o.takes == TTakes::File) s << " -r -F";
        if (o.takes == TTakes::Value) s << " -x";
        s << " -d " << Quoted(o.help) << "\n";
    };
    // Top-level options are offered only before any subcommand has been typed.
    for (const TOption& o : top.options) option("__fish_use_subcommand", o);
    for (const TCommand& c : commands) {
        s << "complete -c tovrim-cli -n __fish_use_subcommand -a " << c.name << " -d " << Quoted(c.help) << "\n";
        const std::string condition = "__fish_seen_subcommand_from " + c.name;
        for (const TOption& o : c.options) option(condition, o);
        if (c.files) s << "complete -c tovrim-cli -n " << Quoted(condition) << " -F\n";
        if (!c.arguments.empty())
            s << "complete -c tovrim-cli -n " << Quoted(condition) << " -a " << Quoted(Joined(c.arguments)) << "\n";
    }
    return s.str();
}

void Completion(CLI::App& app, const TCompletionOptions& options)
{
    const TCommand top = Describe(app);
    std::vector<TCommand> commands;
    // A command of the build's own (an empty group) is not offered.
    for (CLI::App* sub : app.get_subcommands([](CLI::App* sub) { return !sub->get_group().empty(); }))
        commands.push_back(Describe(*sub));
    // The SHELL validator admits only these three names, so exactly one of these prints.
    if (options.shell == "bash") Print(Bash(top, commands));
    if (options.shell == "zsh") Print(Zsh(top, commands));
    if (options.shell == "fish") Print(Fish(top, commands));
}

} // namespace

void AddCompletionCommand(CLI::App& app)
{
    // Shared with the callback so the parsed SHELL outlives this function. app is captured by
    // reference and must outlive the parsing.
    auto options = std::make_shared<TCompletionOptions>();
    CLI::App* command = app.add_subcommand(
        "completion", TrS("CompletionCommand", "Write the shell completion of tovrim-cli for SHELL"));
    // Naming this validator "choice", with "bash|zsh|fish" as its description, lets Takes read the
    // three names back as this argument's choices.
    command->add_option("SHELL", options->shell, TrS("CompletionCommand", "bash, zsh or fish"))
        ->required()
        ->check(CLI::Validator(
            [](std::string& shell) {
                return shell == "bash" || shell == "zsh" || shell == "fish"
                           ? std::string()
                           : Tr("CompletionCommand", "'%1' is not one of bash|zsh|fish")
                                 .arg(QString::fromStdString(shell))
                                 .toStdString();
            },
            "bash|zsh|fish", "choice"));
    command->callback([&app, options] { Completion(app, *options); });
}
