#include "TrainingDataFile.h"

#include "Errors.h"
#include "FannText.h"

#include <cstdint>
#include <string>

TTrainingDataFile::TTrainingDataFile(const QString& FileName, std::uint32_t NumInput, std::uint32_t NumOutput)
{
    TFannText t(FileName, "学習データを読み込めません");
    const std::uint32_t numData = t.Unsigned("num_data");
    const std::uint32_t numInput = t.Unsigned("num_input");
    const std::uint32_t numOutput = t.Unsigned("num_output");
    if (numData == 0) t.FailValue("num_data", "サンプルがありません");
    if (numInput != NumInput)
        t.FailValue("num_input", "ネットワークの入力数 " + std::to_string(NumInput) + " と合いません");
    if (numOutput != NumOutput)
        t.FailValue("num_output", "ネットワークの出力数 " + std::to_string(NumOutput) + " と合いません");
    // The library sizes its arrays by 32-bit products; every value takes at least two bytes of
    // the file (a digit and a separator), so the file bounds the memory it asks for.
    const std::uint64_t inputs = std::uint64_t{numData} * numInput;
    const std::uint64_t outputs = std::uint64_t{numData} * numOutput;
    if (inputs > UINT32_MAX || outputs > UINT32_MAX || inputs + outputs > (t.Remaining() + 1) / 2)
        t.FailValue("num_data", "数が大きすぎます");

    FData.reset(fann_create_train(numData, numInput, numOutput));
    if (!FData) t.FailFile("メモリが足りません");
    for (std::uint32_t i = 0; i < numData; ++i) {
        for (std::uint32_t j = 0; j < numInput; ++j) FData->input[i][j] = t.Float("input");
        for (std::uint32_t j = 0; j < numOutput; ++j) FData->output[i][j] = t.Float("output");
    }
    t.ExpectEnd();
}
