/*
 * Gathers the arguments that the command-line tool's commands share, built on CLI11. It provides
 * adders of positional arguments and options, and validators that return an empty string for a
 * good value and a translated message otherwise. It also builds the name tables of algorithms and
 * functions, and the loaders of networks and data that commands call once parsing is done. Options
 * write into variables owned by the caller, which must outlive the parse. TActivationOptions and
 * TTrainingStartOptions register their options in Add and, after parsing, set only what was given
 * on a network in Apply.
 */
#include "Arguments.h"

#include "DisplayTexts.h"
#include "Divergence.h"
#include "FileNames.h"
#include "Names.h"
#include "NumberTexts.h"
#include "Translation.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

// An empty description selects the default help text.
CLI::Option* AddNetworkArgument(CLI::App& command, std::string& network, const std::string& description)
{
    const std::string shown =
        description.empty() ? TrS("Arguments", "Network file (- for standard input)") : description;
    return command.add_option("NET", network, shown)
        ->required()
        ->check(FileName());
}

// The same text is the help footer of every command with DATA, and it is appended to read errors
// of files that lack the header line.
std::string DataFormat()
{
    return TrS("Arguments", "The library's data format: a line 'SAMPLES INPUTS OUTPUTS', then for each sample a line "
                            "of inputs and a line of outputs; a table converts with `tovrim-cli import`.");
}

CLI::Option* AddDataArgument(CLI::App& command, std::string& data)
{
    command.footer(DataFormat());
    return command.add_option("DATA", data, TrS("Arguments", "Training-data file (- for standard input)"))
        ->required()
        ->check(FileName());
}

namespace {

// A file name is always refused when empty. "-" is refused only when standard output carries the
// command's results, since the file would then mix with them.
CLI::Option* CheckedOutput(CLI::Option* option, TStandardOutput standardOutput)
{
    option->check(FileName());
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

// The optional form always refuses "-".
CLI::Option* AddOutputOption(CLI::App& command, std::optional<std::string>& file, const std::string& description)
{
    return CheckedOutput(command.add_option("-o,--output", file, description)->type_name("FILE"),
                         TStandardOutput::CarriesResults);
}

CLI::Option* AddFromOption(CLI::App& command, std::optional<std::string>& network, const std::string& description)
{
    return command.add_option("--from", network, description)->type_name("NET")->check(FileName());
}

// The bounds of 0 and the largest unsigned reject "-1" with "must be 0 or more" and reject
// 4294967296 as too large.
CLI::Option* AddSeedOption(CLI::App& command, std::optional<unsigned>& seed, const std::string& description)
{
    return command.add_option("--seed", seed, description)
        ->check(AtLeast(0, std::numeric_limits<unsigned>::max()));
}

CLI::Option* AddJsonOption(CLI::App& command, bool& json)
{
    return command.add_flag("--json", json, TrS("Arguments", "Write JSON"));
}

// The default shown in the help is captured now, so desiredError must hold its default before this
// call.
CLI::Option* AddDesiredErrorOption(CLI::App& command, float& desiredError)
{
    return command.add_option("--desired-error", desiredError, TrS("Arguments", "Stop at this error"))
        ->capture_default_str()
        ->check(FloatBetween(0, std::numeric_limits<float>::max()));
}

// The transform maps any accepted short or full name to its code, so the option receives the code.
CLI::Option* AddAlgorithmOption(CLI::App& command, std::optional<TFann_train_enum>& algorithm,
                                const std::string& description, const TChoice<TFann_train_enum>& choice)
{
    return command.add_option("--algorithm", algorithm, description)
        ->transform(ChoiceOf(choice))
        ->type_name("NAME");
}

CLI::Option* AddOutputFunctionOption(CLI::App& command, std::optional<TFann_activationfunc_enum>& function,
                                     const std::string& defaults, const TChoice<TFann_activationfunc_enum>& choice)
{
    return command
        .add_option("--output-function", function,
                    TrS("Arguments", "Activation function of the output layer") + defaults)
        ->transform(ChoiceOf(choice))
        ->type_name("NAME");
}

std::string NetworksOwn()
{
    return TrS("Arguments", "the network's own");
}

std::string NewEachRun()
{
    return TrS("Arguments", "new random numbers each run");
}

std::unique_ptr<TBroxFann> LoadNetwork(const std::string& argument)
{
    const TInputFile file(argument);
    return file.Use([](const QString& path) { return std::make_unique<TBroxFann>(path); });
}

// A loaded network that holds values that are not finite is refused before any training starts.
std::unique_ptr<TBroxFann> LoadNetworkToTrain(const std::string& argument)
{
    auto net = LoadNetwork(argument);
    RefuseNotFiniteWhenLoaded(*net, QString::fromStdString(DisplayName(argument)));
    return net;
}

// This must be called inside a catch handler, since the bare throw rethrows the exception being
// handled. Exceptions of other types pass through unchanged. An error in a file whose first line
// reads like "4 2 1" is rethrown as it is. A file that starts "x,y,z" gets the format's
// description appended to its message.
void RethrowPointingToDataFormat(const QString& path)
{
    try {
        throw;
    } catch (const Exception& error) {
        // Only a file that can be read again: a stream's first line is gone.
        QFile file(path);
        // A path that is not a regular file, or that cannot be opened, counts as having a header,
        // so its message stays as it is.
        const bool header = !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly) ||
                            QRegularExpression(QStringLiteral("^\\s*\\d+\\s+\\d+\\s+\\d+\\s*$"))
                                .match(QString::fromUtf8(file.readLine(4096)))
                                .hasMatch();
        if (header) throw;
        throw Exception(std::string(error.what()) + "\n" + DataFormat());
    }
}

// The file's inputs and outputs are checked against the network's counts. The overload without a
// network takes the file's own counts.
TTrainingDataFile LoadData(const TInputFile& file, const TBroxFann& net)
{
    return file.Use([&](const QString& path) {
        return ReadPointingToFormat(
            path, [&] { return TTrainingDataFile(path, net.GetNumInput(), net.GetNumOutput()); });
    });
}

TTrainingDataFile LoadData(const TInputFile& file)
{
    return file.Use(
        [](const QString& path) { return ReadPointingToFormat(path, [&] { return TTrainingDataFile(path); }); });
}

// One standard input cannot supply both files.
void RefuseTwoStandardInputs(const std::string& network, const std::string& data)
{
    if (network == "-" && data == "-")
        throw CLI::ValidationError(TrS("Arguments", "NET and DATA"),
                                   TrS("Arguments", "cannot both be - (standard input)"));
}

std::string NamesArgument(const std::string& argument)
{
    return argument + ".names";
}

// For "data.txt" the names are read from "data.txt.names". For standard input, or when that file
// does not exist, there are no names and no error.
std::optional<TDataNames> ReadNamesBeside(const std::string& argument, std::uint32_t numInput,
                                          std::uint32_t numOutput)
{
    if (argument == "-") return std::nullopt;
    const QString path = FileArgument(NamesArgument(argument));
    if (!QFileInfo::exists(path)) return std::nullopt;
    return ReadDataNames(path, numInput, numOutput);
}

QString ShownNames(const std::vector<std::string>& names)
{
    QStringList shown;
    for (const std::string& name : names) shown << QString::fromStdString(DisplayName(name));
    return shown.join(QStringLiteral(", "));
}

// The checks run in this order. A number beyond long long, or one fully read but above most, is
// too large. Any other unreadable text, such as "12a", "" or "+5", is not a whole number, because
// from_chars takes no '+'. Only then is the lower bound checked.
CLI::Validator AtLeast(long long least, long long most)
{
    const QString shown = QString::number(least);
    return CLI::Validator(
        [least, most, shown](std::string& value) -> std::string {
            long long number = least - 1;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
            const QString text = QString::fromStdString(value);
            if (error == std::errc::result_out_of_range || (error == std::errc() && end == value.data() + value.size() && number > most))
                return Tr("Arguments", "'%1' is too large: at most %2").arg(text, QString::number(most)).toStdString();
            if (error != std::errc() || end != value.data() + value.size())
                return Tr("Arguments", "'%1' is not a whole number").arg(text).toStdString();
            if (number < least) return Tr("Arguments", "must be %1 or more").arg(shown).toStdString();
            return {};
        },
        Tr("Arguments", "a whole number, %1 or more").arg(shown).toStdString(), RangeValidator);
}

// The range text is chosen once. With both ends at the float limits there is none, and the
// description is just "a number". FloatBetween(0, float max) gives "a number, 0 or more". A value
// outside a float, such as "1e39", is reported before one that is not a number, and both bounds
// are inclusive.
CLI::Validator FloatBetween(double least, double most)
{
    const double largest = std::numeric_limits<float>::max();
    const QString low = QString::fromStdString(CNumber(static_cast<float>(least)));
    const QString high = QString::fromStdString(CNumber(static_cast<float>(most)));
    const QString range = least <= -largest ? (most >= largest ? QString() : Tr("Arguments", "%1 or less").arg(high))
                          : most >= largest ? Tr("Arguments", "%1 or more").arg(low)
                                            : Tr("Arguments", "from %1 to %2").arg(low, high);
    const std::string description = range.isEmpty() ? TrS("Arguments", "a number")
                                                    : Tr("Arguments", "a number, %1").arg(range).toStdString();
    return CLI::Validator(
        [least, most, range](std::string& value) -> std::string {
            bool outOfRange = false;
            const std::optional<float> number = ParseCNumber(value, &outOfRange);
            const QString text = QString::fromStdString(value);
            if (outOfRange) return Tr("Arguments", "'%1' is out of range for a 32-bit float").arg(text).toStdString();
            if (!number) return Tr("Arguments", "'%1' is not a number (C format: 0.5, 1e-3)").arg(text).toStdString();
            if (*number < least || *number > most)
                return Tr("Arguments", "must be %1").arg(range).toStdString();
            return {};
        },
        description, RangeValidator);
}

// One static validator is shared by every file argument. It accepts "-" and refuses only an empty
// name.
const CLI::Validator& FileName()
{
    static const CLI::Validator validator(
        [](std::string& value) -> std::string {
            return value.empty() ? TrS("Arguments", "a file name cannot be empty") : std::string();
        },
        "",
        "FILE");
    return validator;
}

// The value is lowercased but the suffix is not, so the suffix must be passed in lower case. The
// name must be longer than the suffix, so with ".csv", "Data.CSV" passes and ".csv" alone does
// not. "-" always passes.
CLI::Validator EndsIn(const std::string& suffix)
{
    return CLI::Validator(
        [suffix](std::string& value) -> std::string {
            const auto lower = [](std::string text) {
                for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                return text;
            };
            if (value == "-" || (value.size() > suffix.size() && lower(value).ends_with(suffix))) return {};
            return Tr("Arguments", "the file name must end in %1").arg(QString::fromStdString(suffix)).toStdString();
        },
        Tr("Arguments", "FILE%1").arg(QString::fromStdString(suffix)).toStdString());
}

const CLI::Validator& NotStandardOutput()
{
    static const CLI::Validator validator(
        [](std::string& value) -> std::string {
            return value == "-" ? TrS("Arguments", "cannot be - (standard output), which carries the results here")
                                : std::string();
        },
        "");
    return validator;
}

namespace {

// Every code by its short name and by the library's full name, in lower case; those that
// offered takes where given.
template <typename Enum>
TChoice<Enum> Choice(std::span<const char* const> names, bool (*offered)(Enum) = nullptr)
{
    // A code is a name's index, so names must follow the enum's order. A code that offered rejects
    // gets no entry, and shortNames lists the kept short names joined by "|".
    TChoice<Enum> choice;
    for (std::size_t code = 0; code < names.size(); ++code) {
        if (offered && !offered(static_cast<Enum>(code))) continue;
        std::string full = names[code];
        for (char& c : full) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::string shortName = ShortName(static_cast<Enum>(code));
        // The lowercased full name and the short name both map to the code. Where the two are
        // equal, the key is simply set twice.
        choice.codes[full] = choice.codes[shortName] = static_cast<Enum>(code);
        choice.shortNames += (choice.shortNames.empty() ? "" : "|") + shortName;
    }
    return choice;
}

} // namespace

const TChoice<TFann_train_enum>& TrainingAlgorithms()
{
    // Each table is built once, on its first call, and the same object is returned afterwards.
    static const auto choice = Choice<TFann_train_enum>(TrainingAlgorithmNames());
    return choice;
}

const TChoice<TFann_activationfunc_enum>& ActivationFunctions()
{
    static const auto choice = Choice<TFann_activationfunc_enum>(ActivationFunctionNames());
    return choice;
}

const TChoice<TFann_errorfunc_enum>& ErrorFunctions()
{
    static const auto choice = Choice<TFann_errorfunc_enum>(ErrorFunctionNames());
    return choice;
}

// Only RPROP, QUICKPROP and SARPROP are offered for cascade training.
const TChoice<TFann_train_enum>& CascadeAlgorithms()
{
    // The outputs' training between the neurons takes whole epochs only.
    static const auto choice = Choice<TFann_train_enum>(TrainingAlgorithmNames(), [](TFann_train_enum code) {
        return code == TFann_train_enum::FANN_TRAIN_RPROP || code == TFann_train_enum::FANN_TRAIN_QUICKPROP ||
               code == TFann_train_enum::FANN_TRAIN_SARPROP;
    });
    return choice;
}

// Every function except the two threshold ones is offered.
const TChoice<TFann_activationfunc_enum>& TrainableFunctions()
{
    static const auto choice =
        Choice<TFann_activationfunc_enum>(ActivationFunctionNames(), [](TFann_activationfunc_enum code) {
            return code != TFann_activationfunc_enum::FANN_THRESHOLD &&
                   code != TFann_activationfunc_enum::FANN_THRESHOLD_SYMMETRIC;
        });
    return choice;
}

// The alias is hidden by the empty group and passes each value it reads into option's results. It
// takes the same type size and expected count, so it consumes as many tokens as option does.
CLI::Option* AddHiddenAlias(CLI::App& command, const std::string& name, CLI::Option* option)
{
    // Run as each value is read, so that the option holds it before the options' own callbacks.
    return command
        .add_option(name,
                    [option](const CLI::results_t& values) {
                        for (const std::string& value : values) option->add_result(value);
                        return true;
                    })
        ->type_size(option->get_type_size_min(), option->get_type_size_max())
        ->expected(option->get_expected_min(), option->get_expected_max())
        ->trigger_on_parse()
        ->group("");
}

// A code beyond the names gives "?".
std::string TrainingAlgorithmName(std::uint32_t code)
{
    const auto names = TrainingAlgorithmNames();
    return code < names.size() ? names[code] : "?";
}

void TActivationOptions::Add(CLI::App& command, const std::string& defaults,
                             const TChoice<TFann_activationfunc_enum>& choice)
{
    // Named as --output-function and --error-function are; tune's list of them is --hidden-functions.
    CLI::Option* options[] = {
        command
            .add_option("--hidden-function", hidden,
                        TrS("Arguments", "Activation function of the hidden layers") + defaults)
            ->transform(ChoiceOf(choice))
            ->type_name("NAME"),
        AddOutputFunctionOption(command, output, defaults, choice)};
    // With no defaults text, the help shows "the network's own" as the default of both options.
    if (defaults.empty())
        for (CLI::Option* option : options) option->default_str(NetworksOwn());
    // "--hidden" is an alias of the hidden layers' option, options[0].
    AddHiddenAlias(command, "--hidden", options[0]);
}

namespace {

const std::string WidrowNguyen = "widrow-nguyen";

// "LOW,HIGH" as two finite floats in order; none otherwise.
std::optional<std::pair<float, float>> WeightRange(const std::string& text)
{
    // "-0.5,0.5" gives (-0.5, 0.5) and "0,0" is accepted. "1,-1" is refused because the low end
    // must come first. "0.5" has no comma, and "inf,1" is not finite, so both are refused.
    const auto comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    const auto low = ParseCNumber(std::string_view(text).substr(0, comma));
    const auto high = ParseCNumber(std::string_view(text).substr(comma + 1));
    if (low && high && std::isfinite(*low) && std::isfinite(*high) && *low <= *high) return std::pair(*low, *high);
    return std::nullopt;
}

} // namespace

void TTrainingStartOptions::Add(CLI::App& command, TWeights offered)
{
    command
        .add_option("--error-function", errorFunction,
                    TrS("Arguments", "The error that training minimises: tanh (the library's default, which weighs "
                                     "large differences more) or linear; saved with the network"))
        ->transform(ChoiceOf(ErrorFunctions()))
        ->type_name("NAME");
    // With weights not offered, the command gets only --error-function.
    if (offered == TWeights::NotOffered) return;
    const bool fromData = offered == TWeights::RangeOrData;
    command
        .add_option("--init-weights", initWeights,
                    fromData ? TrS("Arguments", "Start from new weights: random in LOW,HIGH, or widrow-nguyen "
                                                "(spread over the training data's inputs)")
                             : TrS("Arguments", "Start from random weights in LOW,HIGH (default -0.5,0.5)"))
        ->check(CLI::Validator(
            [fromData](std::string& value) -> std::string {
                // "widrow-nguyen" is valid only when weights may come from the data.
                if (fromData && value == WidrowNguyen) return {};
                if (WeightRange(value)) return {};
                const QString given = QString::fromStdString(value);
                return (fromData ? Tr("Arguments", "'%1' is not LOW,HIGH (two numbers, the lower first) or %2")
                                       .arg(given, QString::fromStdString(WidrowNguyen))
                                 : Tr("Arguments", "'%1' is not LOW,HIGH (two numbers, the lower first)").arg(given))
                    .toStdString();
            },
            ""))
        ->type_name(fromData ? "LOW,HIGH|" + WidrowNguyen : "LOW,HIGH");
}

// The error function is set first. With no data, "widrow-nguyen" falls to WeightRange, which
// refuses it, so the weights stay as they are.
void TTrainingStartOptions::Apply(TBroxFann& net, const TTrainingDataFile* data, std::optional<unsigned> seed) const
{
    if (errorFunction) net.SetTrainErrorFunction(*errorFunction);
    if (!initWeights) return;
    if (*initWeights == WidrowNguyen && data) net.InitWeights(*data, seed);
    else if (const auto range = WeightRange(*initWeights)) net.RandomizeWeights(range->first, range->second, seed);
}

// Only the functions that were given are set, and the rest stay the network's own.
void TActivationOptions::Apply(TBroxFann& net) const
{
    if (hidden) net.SetActivationFunctionHidden(*hidden);
    if (output) net.SetActivationFunctionOutput(*output);
}
