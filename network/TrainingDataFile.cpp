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
// outputs where they are given (else at least one of each); gives the three counts.
struct THeader {
    std::uint32_t samples, inputs, outputs;
};

THeader Header(TFannText& text, const std::uint32_t* NumInput, const std::uint32_t* NumOutput)
{
    const std::uint32_t numData = text.Unsigned("num_data");
    const std::uint32_t numInput = text.Unsigned("num_input");
    const std::uint32_t numOutput = text.Unsigned("num_output");
    if (numData == 0) text.FailValue("num_data", TrS("TrainingDataFile", "サンプルがありません"));
    if (NumInput && numInput != *NumInput)
        text.FailValue("num_input", Tr("TrainingDataFile", "ネットワークの入力数 %1 と合いません")
                                        .arg(QString::number(*NumInput))
                                        .toStdString());
    if (NumOutput && numOutput != *NumOutput)
        text.FailValue("num_output", Tr("TrainingDataFile", "ネットワークの出力数 %1 と合いません")
                                         .arg(QString::number(*NumOutput))
                                         .toStdString());
    if (!NumInput && numInput == 0) text.FailValue("num_input", TrS("TrainingDataFile", "入力がありません"));
    if (!NumOutput && numOutput == 0) text.FailValue("num_output", TrS("TrainingDataFile", "出力がありません"));
    // The library sizes its arrays by 32-bit products.
    const std::uint64_t inputs = std::uint64_t{numData} * numInput;
    const std::uint64_t outputs = std::uint64_t{numData} * numOutput;
    if (inputs > UINT32_MAX || outputs > UINT32_MAX)
        text.FailValue("num_data", TrS("TrainingDataFile", "数が大きすぎます"));
    return {numData, numInput, numOutput};
}

} // namespace

std::uint32_t TTrainingDataFile::ForEachSample(const QString& FileName, std::uint32_t NumInput,
                                               std::uint32_t NumOutput, const TSample& sample)
{
    TFannText text(FileName, TrS("TrainingDataFile", "学習データを読み込めません"));
    const std::uint32_t numData = Header(text, &NumInput, &NumOutput).samples;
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
    Read(FileName, &NumInput, &NumOutput);
}

TTrainingDataFile::TTrainingDataFile(const QString& FileName)
{
    Read(FileName, nullptr, nullptr);
}

void TTrainingDataFile::Read(const QString& FileName, const std::uint32_t* NumInput, const std::uint32_t* NumOutput)
{
    TFannText text(FileName, TrS("TrainingDataFile", "学習データを読み込めません"));
    const THeader header = Header(text, NumInput, NumOutput);
    // The values grow with what is read, so that memory follows the text and not the header's
    // counts (which a file of a few bytes, or a sparse one of gigabytes, can make as large as it
    // likes); the file's end is found where it is. The library's data set is made once they are
    // all there.
    std::vector<float> in, out;
    for (std::uint32_t i = 0; i < header.samples; ++i) {
        for (std::uint32_t j = 0; j < header.inputs; ++j) in.push_back(text.Float("input"));
        for (std::uint32_t j = 0; j < header.outputs; ++j) out.push_back(text.Float("output"));
    }
    text.ExpectEnd();
    FData.reset(fann_create_train(header.samples, header.inputs, header.outputs));
    if (!FData) text.FailFile(TrS("TrainingDataFile", "メモリが足りません"));
    // The library keeps each list in one block, the rows in order.
    if (!in.empty()) std::copy(in.begin(), in.end(), FData->input[0]);
    if (!out.empty()) std::copy(out.begin(), out.end(), FData->output[0]);
}

std::uint32_t TTrainingDataFile::Samples() const
{
    return fann_length_train_data(FData.get());
}

std::uint32_t TTrainingDataFile::NumInput() const
{
    return fann_num_input_train_data(FData.get());
}

std::uint32_t TTrainingDataFile::NumOutput() const
{
    return fann_num_output_train_data(FData.get());
}

TTrainingDataFile TTrainingDataFile::Subset(std::span<const std::uint32_t> samples) const
{
    const std::uint32_t total = Samples(), inputs = NumInput(), outputs = NumOutput();
    // The library sizes its arrays by 32-bit products.
    if (samples.empty() || samples.size() * std::max(inputs, outputs) > UINT32_MAX) throw ERangeError();
    for (const std::uint32_t i : samples)
        if (i >= total) throw ERangeError(std::to_string(i));
    TTrainingDataFile subset;
    subset.FData.reset(fann_create_train(static_cast<std::uint32_t>(samples.size()), inputs, outputs));
    if (!subset.FData) throw Exception(Tr("TrainingDataFile", "メモリが足りません"));
    for (std::size_t k = 0; k < samples.size(); ++k) {
        std::copy_n(FData->input[samples[k]], inputs, subset.FData->input[k]);
        std::copy_n(FData->output[samples[k]], outputs, subset.FData->output[k]);
    }
    return subset;
}

TTrainingDataFile TTrainingDataFile::FromValues(std::uint32_t NumInput, std::uint32_t NumOutput,
                                                std::span<const float> inputs, std::span<const float> outputs)
{
    if (NumInput == 0 || NumOutput == 0 || inputs.empty() || inputs.size() % NumInput != 0) throw ERangeError();
    const std::size_t samples = inputs.size() / NumInput;
    // The library sizes its arrays by 32-bit products.
    if (outputs.size() != samples * NumOutput || samples * std::max(NumInput, NumOutput) > UINT32_MAX)
        throw ERangeError();
    TTrainingDataFile data;
    data.FData.reset(fann_create_train(static_cast<std::uint32_t>(samples), NumInput, NumOutput));
    if (!data.FData) throw Exception(Tr("TrainingDataFile", "メモリが足りません"));
    // The library keeps each list in one block, the rows in order.
    std::copy(inputs.begin(), inputs.end(), data.FData->input[0]);
    std::copy(outputs.begin(), outputs.end(), data.FData->output[0]);
    return data;
}

TTrainingDataFile TTrainingDataFile::Copy() const
{
    TTrainingDataFile copy;
    copy.FData.reset(fann_duplicate_train_data(FData.get()));
    if (!copy.FData) throw Exception(Tr("TrainingDataFile", "メモリが足りません"));
    return copy;
}
