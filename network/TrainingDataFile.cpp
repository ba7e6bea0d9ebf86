#include "TrainingDataFile.h"

#include "Errors.h"
#include "FannText.h"
#include "Translation.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The header "samples inputs outputs", checked for a network of NumInput inputs and NumOutput
// outputs; gives the number of samples.
std::uint32_t Header(TFannText& text, std::uint32_t NumInput, std::uint32_t NumOutput)
{
    const std::uint32_t numData = text.Unsigned("num_data");
    const std::uint32_t numInput = text.Unsigned("num_input");
    const std::uint32_t numOutput = text.Unsigned("num_output");
    if (numData == 0) text.FailValue("num_data", TrS("TTrainingDataFile", "サンプルがありません"));
    if (numInput != NumInput)
        text.FailValue("num_input", Tr("TTrainingDataFile", "ネットワークの入力数 %1 と合いません")
                                     .arg(QString::number(NumInput))
                                     .toStdString());
    if (numOutput != NumOutput)
        text.FailValue("num_output", Tr("TTrainingDataFile", "ネットワークの出力数 %1 と合いません")
                                      .arg(QString::number(NumOutput))
                                      .toStdString());
    // The library sizes its arrays by 32-bit products.
    const std::uint64_t inputs = std::uint64_t{numData} * numInput;
    const std::uint64_t outputs = std::uint64_t{numData} * numOutput;
    if (inputs > UINT32_MAX || outputs > UINT32_MAX) text.FailValue("num_data", TrS("TTrainingDataFile", "数が大きすぎます"));
    return numData;
}

} // namespace

std::uint32_t TTrainingDataFile::ForEachSample(const QString& FileName, std::uint32_t NumInput,
                                               std::uint32_t NumOutput, const TSample& sample)
{
    TFannText text(FileName, TrS("TTrainingDataFile", "学習データを読み込めません"));
    const std::uint32_t numData = Header(text, NumInput, NumOutput);
    std::vector<float> in(NumInput), out(NumOutput);
    for (std::uint32_t i = 0; i < numData; ++i) {
        for (float& value : in) value = text.Float("input");
        for (float& value : out) value = text.Float("output");
        sample(in.data(), out.data());
    }
    text.ExpectEnd();
    return numData;
}

TTrainingDataFile::TTrainingDataFile(const QString& FileName, std::uint32_t NumInput, std::uint32_t NumOutput)
{
    TFannText text(FileName, TrS("TTrainingDataFile", "学習データを読み込めません"));
    const std::uint32_t numData = Header(text, NumInput, NumOutput);
    const std::uint64_t inputs = std::uint64_t{numData} * NumInput;
    const std::uint64_t outputs = std::uint64_t{numData} * NumOutput;

    // Every value takes at least two bytes of the file (a digit and a separator): where the
    // file's size holds them all, the data set is made at once and filled as the text is read.
    if (text.SizeKnown() && inputs + outputs <= (text.Remaining() + 1) / 2) {
        FData.reset(fann_create_train(numData, NumInput, NumOutput));
        if (!FData) text.FailFile(TrS("TTrainingDataFile", "メモリが足りません"));
        for (std::uint32_t i = 0; i < numData; ++i) {
            float* in = FData->input[i];
            for (std::uint32_t j = 0; j < NumInput; ++j) in[j] = text.Float("input");
            float* out = FData->output[i];
            for (std::uint32_t j = 0; j < NumOutput; ++j) out[j] = text.Float("output");
        }
        text.ExpectEnd();
        return;
    }
    // Otherwise (a stream, or a file too short for its header) the values grow with what
    // arrives, so that memory follows the text, and the file's end is found where it is.
    std::vector<float> in, out;
    for (std::uint32_t i = 0; i < numData; ++i) {
        for (std::uint32_t j = 0; j < NumInput; ++j) in.push_back(text.Float("input"));
        for (std::uint32_t j = 0; j < NumOutput; ++j) out.push_back(text.Float("output"));
    }
    text.ExpectEnd();
    FData.reset(fann_create_train(numData, NumInput, NumOutput));
    if (!FData) text.FailFile(TrS("TTrainingDataFile", "メモリが足りません"));
    // The library keeps each list in one block, the rows in order.
    if (!in.empty()) std::copy(in.begin(), in.end(), FData->input[0]);
    if (!out.empty()) std::copy(out.begin(), out.end(), FData->output[0]);
}
