#pragma once
// The search for a training set-up: the same starting network trained with each of several
// training algorithms (and hidden activation functions) for a fixed number of epochs, the
// candidates on threads of their own, each exactly as it would train alone. With a validation
// set each is measured on it at every report, keeps its best network by it and may stop early
// (TrainFromFile's validation).

#include "BroxFann.h"
#include "FileTraining.h"
#include "LearningCurve.h"
#include "TrainingDataFile.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct TTuneCandidate {
    TFann_train_enum algorithm{};
    std::optional<TFann_activationfunc_enum> hidden;  // the start's own functions without
    std::string name;                                 // "rprop", "rprop sigmoid_symmetric"

    // Results: the learning curve, the library's error of the last epoch, the error on the
    // second data file, the best report by the validation set, and the trained network (with a
    // validation set, the network of its best report).
    std::vector<TCurvePoint> curve;
    float mse = 0.0f;
    std::optional<float> testMse;
    std::optional<TBestReport> best;
    std::uint32_t epochs = 0;  // trained: fewer than asked where the validation stopped it
    std::shared_ptr<TBroxFann> net;
};

struct TTuneSetup {
    std::uint32_t epochs = 1000;
    std::uint32_t every = 10;  // epochs between the curves' points
    unsigned seed = 1;         // of the random numbers that SARPROP draws
    unsigned jobs = 1;         // candidates trained at once
    // A validation set for every candidate (its data, patience and criterion; its best network
    // is always kept).
    TValidation validation;
    // Told of each candidate that has ended (trained or failed) with how many have, one call at
    // a time, from the thread that trained it; what it raises counts as that candidate's failure.
    std::function<void(const TTuneCandidate&, std::size_t ended)> ended;
};

// The candidates for every algorithm with every hidden function (or with the start's own).
std::vector<TTuneCandidate> TuneCandidates(const std::vector<TFann_train_enum>& algorithms,
                                           const std::vector<TFann_activationfunc_enum>& hidden);

// Trains each candidate from a copy of start on data, and measures it on test when given; every
// candidate reads the same data sets. The first failure, in the candidates' order, is raised
// once all have ended.
void RunCandidates(std::vector<TTuneCandidate>& candidates, const TBroxFann& start, const TTrainingDataFile& data,
                   const TTrainingDataFile* test, const TTuneSetup& setup);

// Best first: by the best validation error where there is a validation set, else by the error on
// the second file where there is one, else by the training error;
// errors that are not numbers last; equal ones in the candidates' order.
void SortCandidates(std::vector<TTuneCandidate>& candidates);
