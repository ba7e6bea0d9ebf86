#pragma once
// TTrainingDataFile: a training-data file read as a stream and checked in full, and the
// library's data set built from the checked values. The library's own data reader is never
// used: it trusts the header's counts (their 32-bit products wrap into too small buffers) and
// accepts values that are not finite.
//
// The format: a header "samples inputs outputs", then for each sample its inputs and its
// outputs, separated by white space (the library writes a line of each).

#include "FannTypes.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

class TTrainingDataFile {
public:
    // Reads and checks FileName for a network of NumInput inputs and NumOutput outputs; raises
    // Exception when it is not sound training data for it. Memory follows the values as they
    // are read, never the counts that the header declares.
    TTrainingDataFile(const QString& FileName, std::uint32_t NumInput, std::uint32_t NumOutput);
    // The same with the inputs and outputs that the header declares, for a network yet to make.
    explicit TTrainingDataFile(const QString& FileName);

    // The library's data set. Training and testing read it and leave it as it is (a scaled
    // network scales a copy), so one data set serves any number of them.
    struct fann_train_data* Data() const { return FData.get(); }
    std::uint32_t Samples() const;
    std::uint32_t NumInput() const;
    std::uint32_t NumOutput() const;
    // An independent copy, for changes in place such as scaling.
    TTrainingDataFile Copy() const;
    // A data set of the given samples (by their index here, any of them any number of times), in
    // the order given: a part of a split, or the folds of a cross-validation but one. At least one
    // sample; an index past the samples raises ERangeError.
    TTrainingDataFile Subset(std::span<const std::uint32_t> samples) const;
    // A data set of values held in memory: each sample's NumInput inputs in a row in inputs, its
    // NumOutput outputs in outputs. At least one sample; lists of other sizes raise ERangeError.
    static TTrainingDataFile FromValues(std::uint32_t NumInput, std::uint32_t NumOutput, std::span<const float> inputs,
                                        std::span<const float> outputs);

    // Reads and checks FileName as the constructor does, but hands each sample to sample as
    // soon as it is read (its inputs and outputs, valid for the call) and keeps none: memory
    // stays that of one sample. Gives the number of samples.
    using TSample = std::function<void(float* inputs, float* outputs)>;
    static std::uint32_t ForEachSample(const QString& FileName, std::uint32_t NumInput, std::uint32_t NumOutput,
                                       const TSample& sample);

private:
    TTrainingDataFile() = default;
    void Read(const QString& FileName, const std::uint32_t* NumInput, const std::uint32_t* NumOutput);

    struct Deleter {
        void operator()(struct fann_train_data* data) const { fann_destroy_train(data); }
    };
    std::unique_ptr<struct fann_train_data, Deleter> FData;
};
