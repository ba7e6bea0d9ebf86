// TBroxFann's scaling: the library's scaling parameters chosen so that every value of a data file
// lands inside the network's ranges.

#include "BroxFann.h"
#include "ConstantInputs.h"

#include "TrainingDataFile.h"
#include "Translation.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The values that the output layer's functions give: -1..1 for the symmetric functions and the
// unbounded linear one, 0..1 for the others; where they differ, what all of them give.
std::pair<float, float> OutputRange(PFann ann)
{
    const int last = static_cast<int>(fann_get_num_layers(ann)) - 1;
    float low = -1.0f;
    for (std::uint32_t n = 0; n < fann_get_num_output(ann); ++n)
        switch (fann_get_activation_function(ann, last, static_cast<int>(n))) {
        case FANN_LINEAR:
        case FANN_THRESHOLD_SYMMETRIC:
        case FANN_SIGMOID_SYMMETRIC:
        case FANN_SIGMOID_SYMMETRIC_STEPWISE:
        case FANN_GAUSSIAN_SYMMETRIC:
        case FANN_ELLIOT_SYMMETRIC:
        case FANN_LINEAR_PIECE_SYMMETRIC:
        case FANN_SIN_SYMMETRIC:
        case FANN_COS_SYMMETRIC: break;
        default: low = 0.0f; break;
        }
    return {low, 1.0f};
}

// The library scales each column by its mean and deviation, mapping mean ± deviation onto the
// range it is given. How many deviations the farthest value of any column lies from its mean
// tells how much to narrow that range so that every value lands inside it. Mean and deviation
// are formed as the library forms them. what names the values, as written: it is translated with
// the message.
// constant, where given, takes the columns of one value throughout instead of refusing them.
float FarthestInDeviations(fann_type** rows, std::uint32_t samples, std::uint32_t width, const char* what,
                           std::vector<std::uint32_t>* constant = nullptr)
{
    // Every column that cannot be scaled is named, by kind.
    QStringList tooLarge, same, tooClose;
    float farthest = 1.0f;
    for (std::uint32_t k = 0; k < width; ++k) {
        float mean = 0.0f, low = rows[0][k], high = rows[0][k];
        for (std::uint32_t i = 0; i < samples; ++i) {
            mean += rows[i][k];
            low = std::min(low, rows[i][k]);
            high = std::max(high, rows[i][k]);
        }
        mean /= static_cast<float>(samples);
        float deviation = 0.0f;
        for (std::uint32_t i = 0; i < samples; ++i) deviation += (rows[i][k] - mean) * (rows[i][k] - mean);
        deviation = std::sqrt(deviation / static_cast<float>(samples));
        const QString column = QString::number(k + 1);
        if (!std::isfinite(deviation)) {
            tooLarge << column;
            continue;
        }
        // Nothing to divide by (the library would turn every value into NaN), or a spread so
        // small that its squares vanish in a float and dividing by it overflows.
        if (low == high) {
            if (constant)
                constant->push_back(k);
            else
                same << column;
            continue;
        }
        if (!std::isfinite(1.0f / deviation) || !std::isfinite((high - low) / deviation)) {
            tooClose << column;
            continue;
        }
        for (std::uint32_t i = 0; i < samples; ++i) farthest = std::max(farthest, std::abs(rows[i][k] - mean) / deviation);
    }
    const QString kind = Tr("BroxFannScaling", what);
    if (!tooLarge.empty())
        throw Exception(Tr("BroxFannScaling", "スケーリングできません: %1 %2 の値が大きすぎます").arg(kind, tooLarge.join(", ")));
    if (!same.empty())
        throw Exception(Tr("BroxFannScaling", "スケーリングできません: %1 %2 の値がすべて同じです").arg(kind, same.join(", ")));
    if (!tooClose.empty())
        throw Exception(
            Tr("BroxFannScaling", "スケーリングできません: %1 %2 の値は近すぎて浮動小数点数では区別できません").arg(kind, tooClose.join(", ")));
    return farthest;
}

} // namespace

void TBroxFann::StartScaling()
{
    FScaled = true;
    FScaledInputs.assign(FInputsNeeded, 0.0f);
    FScaledOutputs.assign(FNumOutput, 0.0f);
}

float TBroxFann::OutputMiddle(std::uint32_t output) const
{
    if (output >= FNumOutput) throw ERangeError();
    const auto [low, high] = OutputRange(FFann.get());
    std::vector<float> middle(FNumOutput, (low + high) / 2.0f);
    if (FScaled) fann_descale_output(FFann.get(), middle.data());
    return middle[output];
}

void TBroxFann::SetScalingFromFile(const QString& FileName)
{
    SetScalingFromData(TTrainingDataFile(FileName, GetNumInput(), GetNumOutput()));
}

void TBroxFann::SetScalingFromData(const TTrainingDataFile& file)
{
    CheckData(file);
    PFann ann = FFann.get();
    fann_train_data* data = file.Data();
    const std::uint32_t samples = fann_length_train_data(data);
    std::vector<std::uint32_t> constant;
    const float input = 1.0f / FarthestInDeviations(data->input, samples, data->num_input,
                                                      QT_TRANSLATE_NOOP("BroxFannScaling", "入力"), &constant);
    const float output = 1.0f / FarthestInDeviations(data->output, samples, data->num_output,
                                                       QT_TRANSLATE_NOOP("BroxFannScaling", "出力"));
    const auto [low, high] = OutputRange(ann);
    const float centre = (low + high) / 2.0f, half = (high - low) / 2.0f * output;
    if (fann_set_scaling_params(ann, data, -input, input, centre - half, centre + half) != 0)
        throw Exception(Tr("BroxFannScaling", "スケーリングできません"));
    // The library's deviation of a constant column is 0, and its scaling divides by it: with 1
    // instead, every value (the mean) lands on the middle of the range.
    for (const std::uint32_t k : constant) ann->scale_deviation_in[k] = 1.0f;
    StartScaling();
}

std::vector<std::uint32_t> ConstantInputs(const TTrainingDataFile& file)
{
    std::vector<std::uint32_t> constant;
    fann_train_data* data = file.Data();
    const std::uint32_t samples = fann_length_train_data(data);
    for (std::uint32_t k = 0; k < data->num_input && samples > 0; ++k) {
        bool same = true;
        for (std::uint32_t i = 1; i < samples && same; ++i) same = data->input[i][k] == data->input[0][k];
        if (same) constant.push_back(k);
    }
    return constant;
}

TScaling TBroxFann::GetScaling() const
{
    TScaling scaling;
    if (!FScaled) return scaling;
    // The library's record holds the parameters in arrays of the input and output layers' sizes.
    const fann* ann = FFann.get();
    const auto list = [](const float* values, std::uint32_t count) {
        return std::vector<float>(values, values + count);
    };
    const std::uint32_t inputs = ann->num_input, outputs = ann->num_output;
    scaling.meanIn = list(ann->scale_mean_in, inputs);
    scaling.deviationIn = list(ann->scale_deviation_in, inputs);
    scaling.newMinIn = list(ann->scale_new_min_in, inputs);
    scaling.factorIn = list(ann->scale_factor_in, inputs);
    scaling.meanOut = list(ann->scale_mean_out, outputs);
    scaling.deviationOut = list(ann->scale_deviation_out, outputs);
    scaling.newMinOut = list(ann->scale_new_min_out, outputs);
    scaling.factorOut = list(ann->scale_factor_out, outputs);
    return scaling;
}
