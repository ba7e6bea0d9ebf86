/*
 * Registers the activation-function, error-function and start-weight options shared by training
 * commands, binding each one straight into a TTrainingSetup field. Only --init-weights needs
 * parsing: ParseStartWeights runs first in its check, to refuse bad text with a message, and again
 * in its option function, to store the value. The caller's setup is captured by reference, so it
 * must outlive parsing.
 */
#include "TrainingOptions.h"

#include "NumberTexts.h"
#include "SharedOptions.h"
#include "Translation.h"
#include "Validators.h"

#include <cmath>
#include <string_view>

namespace {

// The only word accepted besides a range, and only where fromData is set.
const std::string WidrowNguyen = "widrow-nguyen";

} // namespace

// Splits at the first comma. For example, "-0.5,0.5" becomes a Range from -0.5 to 0.5, and "1,1"
// is accepted because low <= high. "0.5,-0.5" and text with no comma (including widrow-nguyen when
// fromData is false) give nullopt.
std::optional<TStartWeights> ParseStartWeights(const std::string& text, bool fromData)
{
    if (fromData && text == WidrowNguyen) return TStartWeights{TStartWeights::TKind::WidrowNguyen};
    const auto comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    const auto low = ParseCNumber(std::string_view(text).substr(0, comma));
    const auto high = ParseCNumber(std::string_view(text).substr(comma + 1));
    // isfinite refuses NaN and infinities on either side.
    if (low && high && std::isfinite(*low) && std::isfinite(*high) && *low <= *high)
        return TStartWeights{TStartWeights::TKind::Range, *low, *high};
    return std::nullopt;
}

void AddActivationOptions(CLI::App& command, TTrainingSetup& setup, const std::string& defaults,
                          const TChoice<TFann_activationfunc_enum>& choice)
{
    // Named as --output-function and --error-function are; tune's list of them is --hidden-functions.
    CLI::Option* options[] = {
        command
            .add_option("--hidden-function", setup.hiddenFunction,
                        TrS("TrainingOptions", "Activation function of the hidden layers") + defaults)
            ->transform(ChoiceOf(choice))
            ->type_name("NAME"),
        AddOutputFunctionOption(command, setup.outputFunction, defaults, choice)};
    // With no defaults text, the help says the network's own functions apply; otherwise the
    // defaults text has already been appended to the descriptions.
    if (defaults.empty())
        for (CLI::Option* option : options) option->default_str(NetworksOwn());
    // --hidden stays accepted as a hidden alias of --hidden-function.
    AddHiddenAlias(command, "--hidden", options[0]);
}

void AddTrainingStartOptions(CLI::App& command, TTrainingSetup& setup, TStartWeightsOffered offered)
{
    command
        .add_option("--error-function", setup.errorFunction,
                    TrS("TrainingOptions", "The error that training minimises: tanh (the library's default, which "
                                           "weighs large differences more) or linear; saved with the network"))
        ->transform(ChoiceOf(ErrorFunctions()))
        ->type_name("NAME");
    // For No, only --error-function is registered.
    if (offered == TStartWeightsOffered::No) return;
    const bool fromData = offered == TStartWeightsOffered::RangeOrData;
    command
        .add_option_function<std::string>(
            "--init-weights",
            [&setup, fromData](const std::string& value) { setup.startWeights = ParseStartWeights(value, fromData); },
            fromData ? TrS("TrainingOptions", "Start from new weights: random in LOW,HIGH, or widrow-nguyen "
                                              "(spread over the training data's inputs)")
                     : TrS("TrainingOptions", "Start from random weights in LOW,HIGH (default -0.5,0.5)"))
        ->check(CLI::Validator(
            [fromData](std::string& value) -> std::string {
                // An empty string tells CLI11 the value is accepted; otherwise the message names
                // the text given and what was expected.
                if (ParseStartWeights(value, fromData)) return {};
                const QString given = QString::fromStdString(value);
                return (fromData ? Tr("TrainingOptions", "'%1' is not LOW,HIGH (two numbers, the lower first) or %2")
                                       .arg(given, QString::fromStdString(WidrowNguyen))
                                 : Tr("TrainingOptions", "'%1' is not LOW,HIGH (two numbers, the lower first)").arg(given))
                    .toStdString();
            },
            ""))
        ->type_name(fromData ? "LOW,HIGH|" + WidrowNguyen : "LOW,HIGH");
}
