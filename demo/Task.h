#pragma once
// What the demo's network learns, as one value: AdditionTask() is a + b for a and b in 0..10.
//
// Data flows from the task outwards. The window's commands, tovrim-cli (train, table,
// make-data, curves), the answer map and the benchmark take from it the network's layers and
// connection rate, the epochs of one press, the samples in training order, how two numbers
// become inputs (Inputs) and an output becomes an answer (Answer, AnswerText), the grid of all
// operand pairs (Side, Index) and the training-data text (DataText) or data set (Data). Outputs runs a network
// over every sample, so every table, map and count of right answers reads the same outputs.
// Another task (multiplication, say) is another TTask value.

#include "CurvePoints.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TBroxFann;
class TTrainingDataFile;

// One sample: the operands a and b, the network's inputs for them and the desired output.
struct TSample {
    int a, b;
    std::array<float, 2> inputs;
    std::array<float, 1> outputs;
};

class TTask {
public:
    struct TDefinition {
        std::vector<std::uint32_t> layers;  // input layer first
        float connectionRate;
        int epochs;          // of one press
        int largest;         // the operands run over 0..largest
        int inputScale;      // an operand x reaches the network as x / inputScale
        int outputScale;     // an output y means the answer y × outputScale
        std::string symbol;  // "+", as tables and titles write the operation
        std::string name;    // what the answers are called in files (a CSV column): "sums"
        // What the task is called in messages and pictures ("足し算"): marked where it is written
        // with QT_TRANSLATE_NOOP("Task", text), translated where it is shown.
        const char* description;
        int (*combine)(int a, int b);
    };
    explicit TTask(TDefinition definition);

    const std::vector<std::uint32_t>& Layers() const { return FDefinition.layers; }
    float ConnectionRate() const { return FDefinition.connectionRate; }
    int Epochs() const { return FDefinition.epochs; }
    // The grid of operand pairs is Side() × Side(): a down, b across.
    int Side() const { return FDefinition.largest + 1; }
    // Samples in training order: (0, 0), (0, 1), ..., (0, largest), (1, 0), ...
    const std::vector<TSample>& Samples() const { return FSamples; }
    std::size_t Index(int a, int b) const { return static_cast<std::size_t>(a * Side() + b); }
    int Expected(int a, int b) const { return FDefinition.combine(a, b); }
    int OutputScale() const { return FDefinition.outputScale; }
    const std::string& Symbol() const { return FDefinition.symbol; }
    const std::string& Name() const { return FDefinition.name; }
    // The description in the user's language: "足し算", "sums".
    QString Description() const;
    // Every sample by that description: "121 通りの足し算", "the 121 sums".
    QString SamplesDescription() const;
    // Raises Exception, naming the network by name and both shapes, unless net has the task's
    // inputs and outputs.
    void CheckShape(const TBroxFann& net, const std::string& name) const;

    // The inputs for two numbers, each quotient formed in extended precision, stored as a float.
    std::array<float, 2> Inputs(long double a, long double b) const;
    // The answer for an output: output × outputScale, rounded, halves to even; nothing when that
    // is no whole number (an output that is not a number).
    std::optional<std::int64_t> Answer(float output) const;
    // output × outputScale, unrounded.
    long double RawAnswer(float output) const;
    // The answer as the window shows it, in the regional number format.
    QString AnswerText(float output) const;

    // epochs passes over the samples, one training step each: a press's hot loop.
    void Train(TBroxFann& net, int epochs) const;
    // The network's output for every sample, in the samples' order.
    std::vector<float> Outputs(TBroxFann& net) const;
    TTaskCheck Check(TBroxFann& net) const;
    // The samples in the library's training-data format, numbers in the C format.
    std::string DataText() const;
    // The samples as a data set, for the wrapper's training and testing on data.
    TTrainingDataFile Data() const;

private:
    TDefinition FDefinition;
    std::vector<TSample> FSamples;
};

// a + b for a and b in 0..10 on a fully connected 2-5-2-1 network, 30000 epochs a press.
const TTask& AdditionTask();
