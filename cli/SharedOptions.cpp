/*
 * Adds the options that several subcommands share to a CLI11 command, each with its checks
 * attached. Each function returns the option so that the caller can chain further settings. Both
 * AddOutputOption overloads go through CheckedOutput, and AddHiddenAlias forwards an extra name's
 * values into an option already registered.
 */
#include "SharedOptions.h"

#include "Translation.h"
#include "Validators.h"

#include <limits>

namespace {

CLI::Option* CheckedOutput(CLI::Option* option, TStandardOutput standardOutput)
{
    option->check(FileName());
    // With CarriesResults, "-" is refused because the command's results go to standard output.
    if (standardOutput == TStandardOutput::CarriesResults) option->check(NotStandardOutput());
    return option;
}

} // namespace

CLI::Option* AddOutputOption(CLI::App& command, std::string& file, const std::string& description,
                             TStandardOutput standardOutput)
{
    return CheckedOutput(command.add_option("-o,--output", file, description)->required()->type_name("FILE"),
                         standardOutput);
}

// There is no required() here, so an unset std::optional means no file; this overload always
// refuses standard output.
CLI::Option* AddOutputOption(CLI::App& command, std::optional<std::string>& file, const std::string& description)
{
    return CheckedOutput(command.add_option("-o,--output", file, description)->type_name("FILE"),
                         TStandardOutput::CarriesResults);
}

CLI::Option* AddFromOption(CLI::App& command, std::optional<std::string>& network, const std::string& description)
{
    return command.add_option("--from", network, description)->type_name("NET")->check(FileName());
}

CLI::Option* AddSeedOption(CLI::App& command, std::optional<unsigned>& seed, const std::string& description)
{
    // The upper bound keeps a seed within unsigned's range.
    return command.add_option("--seed", seed, description)
        ->check(AtLeast(0, std::numeric_limits<unsigned>::max()));
}

CLI::Option* AddJsonOption(CLI::App& command, bool& json)
{
    return command.add_flag("--json", json, TrS("SharedOptions", "Write JSON"));
}

CLI::Option* AddDesiredErrorOption(CLI::App& command, float& desiredError)
{
    // capture_default_str shows desiredError's current value in the help, so the caller must set
    // its default before calling.
    return command.add_option("--desired-error", desiredError, TrS("SharedOptions", "Stop at this error"))
        ->capture_default_str()
        ->check(FloatBetween(0, std::numeric_limits<float>::max()));
}

CLI::Option* AddAlgorithmOption(CLI::App& command, std::optional<TFann_train_enum>& algorithm,
                                const std::string& description, const TChoice<TFann_train_enum>& choice)
{
    // ChoiceOf turns the given name into the enum value, accepting only names among those in
    // choice.
    return command.add_option("--algorithm", algorithm, description)
        ->transform(ChoiceOf(choice))
        ->type_name("NAME");
}

CLI::Option* AddOutputFunctionOption(CLI::App& command, std::optional<TFann_activationfunc_enum>& function,
                                     const std::string& defaults, const TChoice<TFann_activationfunc_enum>& choice)
{
    return command
        .add_option("--output-function", function,
                    TrS("SharedOptions", "Activation function of the output layer") + defaults)
        ->transform(ChoiceOf(choice))
        ->type_name("NAME");
}

std::string NetworksOwn()
{
    return TrS("SharedOptions", "the network's own");
}

std::string NewEachRun()
{
    return TrS("SharedOptions", "new random numbers each run");
}

// The alias takes as many values per use as option does, by copying its type sizes and expected
// counts. group("") hides it from the help.
CLI::Option* AddHiddenAlias(CLI::App& command, const std::string& name, CLI::Option* option)
{
    // Run as each value is read, so that the option holds it before the options' own callbacks.
    return command
        .add_option(name,
                    [option](const CLI::results_t& values) {
                        // Each value goes to option as if it had been given under option's name,
                        // so option's own checks and transform apply; returning true accepts them.
                        for (const std::string& value : values) option->add_result(value);
                        return true;
                    })
        ->type_size(option->get_type_size_min(), option->get_type_size_max())
        ->expected(option->get_expected_min(), option->get_expected_max())
        ->trigger_on_parse()
        ->group("");
}
