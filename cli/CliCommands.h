#pragma once
// The subcommands of tovrim-cli, apart from argument parsing. Each writes its results to out
// and raises Exception (or one of its kinds) on failure; files are replaced only whole.

#include "FannTypes.h"

#include <QString>

#include <cstdint>
#include <iosfwd>
#include <optional>

struct TTrainOptions {
    QString from;                 // a network to continue; a new 2-5-2-1 one when empty
    int presses = 1;
    int epochs = 30000;           // per press
    std::optional<unsigned> seed;
    QString output;               // where to save the network, if anywhere
    QString diagram;              // where to write the diagram as PNG, if anywhere
    bool progress = false;        // report on stderr between epochs
};
void Train(const TTrainOptions& options, std::ostream& out);

void Add(const QString& network, const QString& a, const QString& b, std::ostream& out);
// The 11 x 11 table of answers; returns how many are right.
int Table(const QString& network, bool json, std::ostream& out);
void Draw(const QString& network, const QString& png);
void Info(const QString& network, bool json, std::ostream& out);
void MakeData(const QString& output);

struct TTrainFileOptions {
    QString network, data, output;
    std::uint32_t maxEpochs = 10000;
    float desiredError = 0.0001f;
    std::optional<TFann_train_enum> algorithm;
    std::optional<float> learningRate, momentum;
    std::optional<TFann_activationfunc_enum> hidden, outputFunction;
    bool progress = false;
};
void TrainFile(const TTrainFileOptions& options, std::ostream& out);
