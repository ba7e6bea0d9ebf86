#pragma once
// The evaluation of a network on a data file, without training (tovrim-cli's test): the test
// result, and how well the network tells classes apart where its outputs are classes, or its
// fixed-point version's error instead.
//
//   caller: the network, the data file's path, TEvaluationOptions (the classes' names and
//     threshold, whether a class report is asked for, or the network's fixed-point version
//     (made by the caller, who shows its warnings) and the program that runs it), a TJobControl
//     -> one pass over the samples (the file is read as it is tested, so a stream is read once):
//        the library's error measures and, beside them, the class tally; a Samples report
//        every `every` samples and at the end
//     -> TEvaluation: the test result, the class report where there is one, the units its
//        figures are in, the fixed-point run's figures; stopped where the control stopped it.
//
// Whether there is a class report: where one is asked for, where names are given (the side-car
// says the outputs are classes), or where the network has several outputs and the data's turn
// out one-hot (the samples are tallied anyway and the data decides once read). The fixed-point
// run, in a program of its own, gives its error alone, in one report at its end.
//
// Where there is no class report, the outputs are values: their errors in the data's units (the
// network's answers and the desired outputs as the test hands them on, a scaled network's
// descaled) per output and over all outputs, and how much of each output's variance the network
// explains (R²). Where asked, each sample's desired and answered outputs are kept for a file.

#include "BroxFann.h"
#include "Classes.h"
#include "FixedExport.h"
#include "JobControl.h"
#include "TestResult.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TEvaluationOptions {
    bool classReport = false;                // asked for
    std::optional<float> threshold;          // a single output's; default the output's middle
    std::vector<std::string> classNames;     // where the outputs are named classes; else none
    // Measure the network's fixed-point version (MakeFixedNetwork's) in fixedProgram instead.
    std::optional<TFixedNetwork> fixed;
    QString fixedProgram;
    std::uint64_t every = 1024;              // samples between reports
    bool predictions = false;                // keep each sample's desired and answered outputs
};

// The errors of outputs that are values, in the data's units.
struct TRegressionScores {
    std::vector<double> mse, mae;             // per output
    // Per output: 1 - (squared errors) / (squared deviations of the desired values from their
    // mean); none where the desired values are all one value (no variance to explain).
    std::vector<std::optional<double>> r2;
    double mseOverall = 0.0, maeOverall = 0.0;  // over every output of every sample
};

struct TFixedEvaluation {
    int decimalPoint = 0;
    std::uint64_t inputsOutOfRange = 0;  // where the fixed-point sums may overflow
};

struct TEvaluation {
    TTestResult test;
    std::optional<TClassReport> classes;
    std::optional<TRegressionScores> regression;  // where there is no class report
    // Where asked: per sample, its desired outputs, then the network's, in the data's units.
    std::vector<float> predictions;
    // A scaled network's error and bit fails are measured as it trains, on scaled values; its
    // largest errors are in the data's own units.
    bool scaled = false;
    std::optional<TFixedEvaluation> fixed;
    // The control stopped the evaluation: the figures of part of the data are not the data's,
    // so test and classes hold nothing.
    bool stopped = false;
};

// Raises Exception where the data file does not fit the network or cannot be read.
TEvaluation Evaluate(const TBroxFann& net, const QString& dataPath, const TEvaluationOptions& options,
                     const TJobControl& control = {});
