/*
 * Builds every operand pair's sample once, at construction, from the definition's scales and
 * combine function. Training, checking and both data exports walk that same vector in the same
 * order. Inputs and RawAnswer apply the two scales, one each way, so that a network's output maps
 * back to a whole answer.
 */
#include "Task.h"

#include "BroxFann.h"
#include "NumberTexts.h"
#include "TrainingDataFile.h"
#include "Translation.h"

namespace {

// Formed in extended precision, then stored as a float.
float Quotient(long double x, int divisor)
{
    // Dividing before the cast leaves a single rounding, so 3 / 10 becomes the float nearest 0.3.
    return static_cast<float>(x / divisor);
}

} // namespace

TTask::TTask(TDefinition definition) : FDefinition(std::move(definition))
{
    // Side() squared samples: largest 10 gives 121.
    FSamples.reserve(static_cast<std::size_t>(Side()) * static_cast<std::size_t>(Side()));
    // a is the outer loop, so sample (a, b) sits at Index(a, b) = a × Side() + b. The target for 3
    // + 4 is 7 / 20 = 0.35.
    for (int a = 0; a <= FDefinition.largest; ++a)
        for (int b = 0; b <= FDefinition.largest; ++b)
            FSamples.push_back({a, b, Inputs(a, b), {Quotient(Expected(a, b), FDefinition.outputScale)}});
}

QString TTask::Description() const
{
    return Tr("Task", FDefinition.description);
}

QString TTask::SamplesDescription() const
{
    return Tr("Task", "%1 通りの%2").arg(QString::number(FSamples.size()), Description());
}

void TTask::CheckShape(const TBroxFann& net, const std::string& name) const
{
    const std::uint32_t inputs = net.GetNumInput(), outputs = net.GetNumOutput();
    // Only the first and last layer sizes are compared; hidden layers may differ.
    if (inputs == FDefinition.layers.front() && outputs == FDefinition.layers.back()) return;
    // The name leads as it was given: a file name's bytes need not be UTF-8.
    throw Exception(name + ": " +
                    Tr("Task", "入力 %1・出力 %2 のネットワークです（%3には入力 %4・出力 %5 が必要です）")
                        .arg(QString::number(inputs), QString::number(outputs), Description(),
                             QString::number(FDefinition.layers.front()), QString::number(FDefinition.layers.back()))
                        .toStdString());
}

std::array<float, 2> TTask::Inputs(long double a, long double b) const
{
    return {Quotient(a, FDefinition.inputScale), Quotient(b, FDefinition.inputScale)};
}

long double TTask::RawAnswer(float output) const
{
    // An output of 0.3476 gives 6.952, which Answer rounds to 7.
    return static_cast<long double>(output) * FDefinition.outputScale;
}

std::optional<std::int64_t> TTask::Answer(float output) const
{
    return Round(RawAnswer(output));
}

QString TTask::AnswerText(float output) const
{
    const std::optional<std::int64_t> answer = Answer(output);
    // No whole number to show (an output that is not a number): the value as it is.
    return FloatToStr(answer ? static_cast<long double>(*answer) : RawAnswer(output));
}

void TTask::Train(TBroxFann& net, int epochs) const
{
    // Each epoch steps once per sample in training order, so a 30000-epoch press is 30000 × 121
    // steps.
    for (int epoch = 1; epoch <= epochs; ++epoch)
        for (const TSample& sample : FSamples) net.Train(sample.inputs, sample.outputs);
}

std::vector<float> TTask::Outputs(TBroxFann& net) const
{
    std::vector<float> outputs(FSamples.size());
    // Each sample is run on its own, and its single output is written straight into outputs[k].
    for (std::size_t k = 0; k < FSamples.size(); ++k) net.Run(FSamples[k].inputs, std::span(&outputs[k], 1));
    return outputs;
}

TTaskCheck TTask::Check(TBroxFann& net) const
{
    const std::vector<float> outputs = Outputs(net);
    TTaskCheck check;
    double squares = 0;
    for (std::size_t k = 0; k < FSamples.size(); ++k) {
        const TSample& s = FSamples[k];
        // The difference is taken in double from fresh outputs, not read from the network's own
        // error counter.
        const double difference = double{s.outputs[0]} - outputs[k];
        squares += difference * difference;
        // A comparison counts as 1 when true. An output that is not a number gives no answer,
        // which never equals an int.
        check.right += Answer(outputs[k]) == Expected(s.a, s.b);
    }
    // The mean is over all samples, stored back as a float.
    check.mse = static_cast<float>(squares / static_cast<double>(FSamples.size()));
    return check;
}

TTrainingDataFile TTask::Data() const
{
    std::vector<float> inputs, outputs;
    for (const TSample& s : FSamples) {
        inputs.insert(inputs.end(), s.inputs.begin(), s.inputs.end());
        outputs.insert(outputs.end(), s.outputs.begin(), s.outputs.end());
    }
    // Per-sample widths come from the first sample. The values are flattened sample after sample,
    // inputs and outputs each in one run.
    return TTrainingDataFile::FromValues(static_cast<std::uint32_t>(FSamples.front().inputs.size()),
                                         static_cast<std::uint32_t>(FSamples.front().outputs.size()), inputs, outputs);
}

std::string TTask::DataText() const
{
    // A header "pairs inputs outputs", then for each pair a line of inputs and a line of outputs.
    std::string text = std::to_string(FSamples.size()) + " " + std::to_string(FSamples.front().inputs.size()) + " " +
                       std::to_string(FSamples.front().outputs.size()) + "\n";
    // Each sample takes two lines: its two inputs, then its one output.
    for (const TSample& s : FSamples)
        text += CNumber(s.inputs[0]) + " " + CNumber(s.inputs[1]) + "\n" + CNumber(s.outputs[0]) + "\n";
    return text;
}

const TTask& AdditionTask()
{
    // Built once on the first call and kept for the program's life, so the const references that
    // sessions and recorders hold stay valid.
    static const TTask task({.layers = {2, 5, 2, 1},
                             .connectionRate = 1.0f,
                             .epochs = 30000,
                             .largest = 10,
                             .inputScale = 10,
                             .outputScale = 20,
                             .symbol = "+",
                             .name = "sums",
                             .description = QT_TRANSLATE_NOOP("Task", "足し算"),
                             .combine = [](int a, int b) { return a + b; }});
    return task;
}
