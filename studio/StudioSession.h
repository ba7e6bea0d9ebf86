#pragma once
// The workbench window's session apart from its widgets: what the forms chose, as the
// workbench's values, and the workbench's steps that run them, in the order a person takes them:
//
//   a table (CSV, TSV): SniffTable -> each column's role proposed (ProposeRoles), changed by the
//     person -> ImportTable into a data set in memory (TDataSetSink), with its names
//   or a data file in the library's format, read as it is, with the names side-car beside it
//     -> SplitByFractions: training, validation and test parts, stratified, by a seed
//     -> a new network of the hidden layers given, saved and read back as `create` hands it to
//        `train-file`, then given its set-up (TTrainingSetup::Apply) with the training part
//     -> TrainFromFile on a worker (TrainingJob.h), the best network by the validation part kept
//     -> Evaluate on the test part
//     -> the network saved with its names (SaveNetwork); the same session as tovrim-cli's
//        commands (SessionCommands), which give the same network file byte for byte.
//
// Nothing here draws; every refusal is the workbench's Exception, its text in the user's
// language, for the window to show.

#include "CsvImport.h"
#include "DataNames.h"
#include "Evaluation.h"
#include "FileTraining.h"
#include "FannTypes.h"
#include "Split.h"
#include "TrainingDataFile.h"
#include "TrainingSetup.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TBroxFann;

enum class TColumnRole { Input, Class, Output, Ignored };

// How a table is read: its delimiter, whether its first row names the columns, each column's role.
struct TTableChoice {
    QString path;
    char delimiter = ',';
    bool header = false;
    std::vector<TColumnRole> roles;
};

// The roles a sniffed table suggests: numeric columns are inputs; the first text column with few
// distinct values among the rows read is the class (any other text column is left out); with
// no such column, a last column of few whole numbers is the class, or else the last column an
// output.
std::vector<TColumnRole> ProposeRoles(const TTableSniff& sniff);

// What the import takes for a choice: every column by its number.
TImportOptions ImportOptionsFor(const TTableChoice& choice);

// The data in memory, once: the whole set, its names, and each class's samples where the
// outputs are classes (else empty).
struct TStudioData {
    TTrainingDataFile data;
    TDataNames names;
    std::vector<std::uint32_t> classCounts;
};

// The table as chosen; raises Exception naming line, column and reason for a bad table.
TStudioData ImportChosenTable(const TTableChoice& choice);
// A data file in the library's format, with the names beside it where there are some.
TStudioData ReadDataFile(const QString& path);

// Training, validation and test shares, and the seed of the shuffle (also of the network).
struct THeldOut {
    std::array<double, 3> fractions{0.7, 0.15, 0.15};
    unsigned seed = 1;
};

struct TStudioParts {
    TSplit split;
    // Per part, the samples of each class (one count, the part's size, without classes).
    std::vector<std::vector<std::uint32_t>> classCounts;
};
TStudioParts SplitHeldOut(const TStudioData& data, const THeldOut& heldOut);

// "8" or "16 8" (spaces or commas between): the hidden layers' sizes, each at least 1; nothing for
// any other text. An empty text is no hidden layer.
std::optional<std::vector<std::uint32_t>> ParseHiddenLayers(const QString& text);

// Whether an algorithm uses the learning rate, and the momentum (the library's rule): what the
// network form offers for it.
bool TakesLearningRate(TFann_train_enum algorithm);
bool TakesMomentum(TFann_train_enum algorithm);

struct TNetworkChoice {
    std::vector<std::uint32_t> hidden{8};
    float connectionRate = 1.0f;  // below 1: a sparse network
    bool shortcut = false;        // every layer fed by all the layers before it (no connection rate)
    TFann_activationfunc_enum hiddenFunction = TFann_activationfunc_enum::FANN_SIGMOID_SYMMETRIC;
    TFann_activationfunc_enum outputFunction = TFann_activationfunc_enum::FANN_SIGMOID;
    TFann_train_enum algorithm = TFann_train_enum::FANN_TRAIN_RPROP;
    float learningRate = 0.7f;
    float momentum = 0.0f;
    TFann_errorfunc_enum errorFunction = TFann_errorfunc_enum::FANN_ERRORFUNC_TANH;
    bool scale = true;
    std::uint32_t maxEpochs = 1000;
    std::uint32_t patience = 50;  // reports without a better validation error
};

// The set-up that train-file would be given for a choice (learning rate and momentum only where
// the algorithm takes them).
TTrainingSetup SetupFor(const TNetworkChoice& choice);

// The new network for data: made as `create` makes it with the seed (its connection rate, or a
// shortcut network), written to folder and read
// back as `train-file` reads it, then given the set-up with the training data.
std::unique_ptr<TBroxFann> StartNetwork(const TNetworkChoice& choice, const TTrainingDataFile& training,
                                        unsigned seed, const QString& folder);

// train-file's training for a choice: its report interval (as train-file chooses it without a
// curve), the validation part with patience, the best network kept, the seed.
TFileTraining TrainingFor(const TNetworkChoice& choice, const TTrainingDataFile& validation, unsigned seed);

// The network's evaluation on the test part (written to folder for the evaluation to read), with
// the classes' names where the outputs are classes.
TEvaluation EvaluateOnTest(const TBroxFann& net, const TTrainingDataFile& test, const TDataNames& names,
                           const QString& folder);

// Writes the network and its names side-car (path.names), each whole or not at all.
void SaveNetwork(const TBroxFann& net, const TDataNames& names, const QString& path);

// Writes the network's float C code as export does: path (FILE.c) and its header beside it
// (FILE.h), which the source includes by its file name; the code's names start with "network".
void ExportCCode(const TBroxFann& net, const QString& path);

// The session as a POSIX shell script of tovrim-cli's commands: import (for a table), split,
// create, train-file, test; run in an empty folder it writes the network as networkFile, byte
// for byte, but for a sparse network, whose connections the library draws without the seed
// (the script says so).
struct TSessionRecord {
    std::optional<TTableChoice> table;  // none: dataFile was opened as it is
    QString dataFile;
    THeldOut heldOut;
    TNetworkChoice network;
    std::uint32_t inputs = 0, outputs = 0;
    QString networkFile = QStringLiteral("network.net");
    QString cFile;  // the C code exported, where it was
};
QString SessionCommands(const TSessionRecord& record);
