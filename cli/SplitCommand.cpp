// split: a training-data file into parts (training, validation, test) or folds, reproducibly.

#include "Arguments.h"
#include "DataNames.h"
#include "FileNames.h"
#include "InputFile.h"
#include "OutputFiles.h"
#include "Sinks.h"
#include "Split.h"
#include "Subcommands.h"
#include "Terminal.h"
#include "Translation.h"

#include <CLI/CLI.hpp>

#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace {

// CLI11 fills these options while parsing. Exactly one of fractions and folds must be given, which
// Split checks. outputs holds one file per fraction, or a single name stem for folds. A missing
// seed is drawn at run time.
struct TSplitOptions {
    std::string data;
    std::vector<double> fractions;
    std::optional<std::uint32_t> folds;
    std::vector<std::string> outputs;
    std::optional<unsigned> seed;
    bool noStratify = false;
};

// A part's file and its side-car, added to the output transaction before the work.
struct TPartFile {
    std::string target;
    TOutputFiles::TIndex data;
    std::optional<TOutputFiles::TIndex> names;
};

// The returned indices are what WritePart later writes to. The side-car's index is set only when
// withNames is true, and its path is derived from the part's own file name.
TPartFile AddPart(TOutputFiles& files, const std::string& target, bool withNames)
{
    TPartFile part{target, files.Add(target), std::nullopt};
    if (withNames) part.names = files.Add(NamesArgument(target));
    return part;
}

// Samples are written in the order of samples. The side-car is written from *names, so the caller
// must pass the same names whose presence decided withNames in AddPart.
void WritePart(TOutputFiles& files, const TPartFile& part, const TTrainingDataFile& data,
               const std::vector<std::uint32_t>& samples, const std::optional<TDataNames>& names)
{
    files.Write(part.data, [&](const QString& path) {
        WriteFile(path, [&](const TByteSink& sink) { WriteData(data, samples, sink); });
    });
    if (part.names) files.Write(*part.names, [&](const QString& path) { WriteText(path, DataNamesText(*names)); });
}

QString Shown(const std::string& argument)
{
    return QString::fromStdString(DisplayName(argument));
}

// The command validates the options, loads the data and its names, and registers every output. It
// then splits the samples and writes each part. The summary is printed only after the commit, so
// nothing is reported when an earlier step throws.
void Split(const TSplitOptions& options)
{
    // The two sides are equal when both options or neither are given. Folds 5 with no fractions
    // gives true == false, which passes. Neither option gives false == false, which throws.
    if (options.folds.has_value() == !options.fractions.empty())
        throw CLI::ValidationError(TrS("SplitCommand", "--fractions or --folds"),
                                   TrS("SplitCommand", "one of them is required"));
    // For example, --fractions 0.7,0.15,0.15 with -o a b is refused as "2 files for 3 fractions".
    if (!options.folds && options.outputs.size() != options.fractions.size())
        throw CLI::ValidationError("-o", Tr("SplitCommand", "%1 files for %2 fractions: one file for each")
                                             .arg(QString::number(options.outputs.size()),
                                                  QString::number(options.fractions.size()))
                                             .toStdString());
    if (options.folds && options.outputs.size() != 1)
        throw CLI::ValidationError("-o", TrS("SplitCommand", "one name for the folds' files"));

    const TTrainingDataFile data = LoadData(TInputFile(options.data));
    const std::optional<TDataNames> names = ReadNamesBeside(options.data, data.NumInput(), data.NumOutput());
    // Without a seed one is drawn, and shown, so that the split can be made again.
    const std::uint64_t seed = options.seed ? *options.seed : std::random_device{}();
    // IfOneHot leaves the decision to the splitter. Whether stratification happened comes back in
    // split.stratified and decides the printed line.
    const TStratify stratify = options.noStratify ? TStratify::Never : TStratify::IfOneHot;

    TOutputFiles files(TOutputFiles::TResults::OnStandardOutput);
    std::vector<TPartFile> parts;
    std::string summary;
    bool stratified = false;
    if (options.folds) {
        const std::string& stem = options.outputs.front();
        // Folds are numbered from 1 in file names. A stem "cv" with 3 folds gives cv-1-train.data,
        // cv-1-test.data, up to cv-3-test.data. parts holds these as train/test pairs, so fold f,
        // counted from 0, uses parts[2f] and parts[2f+1].
        for (std::uint32_t fold = 1; fold <= *options.folds; ++fold) {
            const std::string prefix = stem + "-" + std::to_string(fold);
            parts.push_back(AddPart(files, prefix + "-train.data", names.has_value()));
            parts.push_back(AddPart(files, prefix + "-test.data", names.has_value()));
        }
        const TSplit split = SplitIntoFolds(data, *options.folds, seed, stratify);
        for (std::uint32_t fold = 0; fold < *options.folds; ++fold) {
            // The training folds form a new data file whose samples are numbered from 0, so the
            // index list below runs 0..Samples()-1 rather than using indices into data.
            const TTrainingDataFile training = TrainingFolds(data, split, fold);
            // Every sample of the training folds, in their order.
            std::vector<std::uint32_t> all(training.Samples());
            for (std::uint32_t i = 0; i < all.size(); ++i) all[i] = i;
            WritePart(files, parts[2 * fold], training, all, names);
            // The held-out part is written from the original data, through the fold's indices into
            // it.
            WritePart(files, parts[2 * fold + 1], data, split.parts[fold], names);
            summary += Tr("SplitCommand", "fold %1: %2 samples to train on (%3), %4 held out (%5)")
                           .arg(QString::number(fold + 1), QString::number(training.Samples()),
                                Shown(parts[2 * fold].target), QString::number(split.parts[fold].size()),
                                Shown(parts[2 * fold + 1].target))
                           .toStdString() +
                       "\n";
        }
        stratified = split.stratified;
    } else {
        // Output files are matched to fractions by position; Split has already checked that their
        // counts are equal.
        for (const std::string& output : options.outputs) parts.push_back(AddPart(files, output, names.has_value()));
        const TSplit split = SplitByFractions(data, options.fractions, seed, stratify);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            // Part i takes split.parts[i], so the split's parts are used in the order of the
            // fractions.
            WritePart(files, parts[i], data, split.parts[i], names);
            summary += Tr("SplitCommand", "%1: %2 samples")
                           .arg(Shown(parts[i].target), QString::number(split.parts[i].size()))
                           .toStdString() +
                       "\n";
        }
        stratified = split.stratified;
    }
    files.Commit();
    // The output is, for example, "seed: 42", then "stratified by class" when it applies, then one
    // summary line per part or fold.
    Print(Tr("SplitCommand", "seed: %1").arg(QString::number(seed)).toStdString() + "\n" +
          (stratified ? TrS("SplitCommand", "stratified by class") + "\n" : std::string()) + summary);
}

} // namespace

void AddSplitCommand(CLI::App& app)
{
    // The callback captures the shared pointer, which keeps the options alive after this function
    // returns. CLI11 writes the parsed values into it.
    auto options = std::make_shared<TSplitOptions>();
    CLI::App* command = app.add_subcommand(
        "split", TrS("SplitCommand",
                     "Split a training-data file into parts by fractions (training, validation, test) or into k "
                     "folds, shuffled by a seed: the same seed gives the same files everywhere; stratified by class "
                     "when the outputs are one-hot; names carried to every part"));
    AddDataArgument(*command, options->data);
    // The comma delimiter turns "0.7,0.15,0.15" into three values. At least two values are
    // required, and PositiveNumber refuses zero and negative shares.
    auto* fractions = command
                          ->add_option("--fractions", options->fractions,
                                       TrS("SplitCommand", "The parts' shares, one per file of -o: 0.7,0.15,0.15"))
                          ->delimiter(',')
                          ->expected(2, 1000)
                          ->check(CLI::PositiveNumber)
                          ->check(FloatBetween(0, std::numeric_limits<float>::max()));
    // The help shows the list as it is written, not the parser's element type and count.
    fractions->option_text("F,F,...");
    // excludes makes CLI11 refuse --folds together with --fractions. Giving neither is refused
    // later, in Split.
    command
        ->add_option("--folds", options->folds,
                     TrS("SplitCommand", "k folds: -o NAME writes NAME-i-train.data and NAME-i-test.data for each "
                                         "fold i"))
        ->check(AtLeast(2))
        ->excludes(fractions);
    // CLI11 cannot relate the number of -o names to the number of fractions, so Split checks that
    // count.
    command
        ->add_option("-o,--output", options->outputs,
                     TrS("SplitCommand", "The parts' files, in the fractions' order; for folds, their name's start"))
        ->required()
        ->type_name("FILE")
        ->expected(1, 1000)
        ->check(FileName())
        ->check(NotStandardOutput());
    AddSeedOption(*command, options->seed,
                  TrS("SplitCommand", "The shuffle's seed (default: drawn, and shown)"));
    command->add_flag("--no-stratify", options->noStratify,
                      TrS("SplitCommand", "Shuffle all samples alike, even when the outputs are one-hot classes"));
    command->callback([options] { Split(*options); });
}
