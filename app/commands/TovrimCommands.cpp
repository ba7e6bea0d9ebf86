#include "TovrimCommands.h"

#include "NumberTexts.h"

#include <QImage>

#include <cstdint>

namespace {

// Converts an addend text and divides it by 10 in extended precision.
float Addend(const QString& text)
{
    return static_cast<float>(StrToFloat(text) / 10);
}

} // namespace

QString MseText(float mse)
{
    return FormatFixed(static_cast<long double>(mse), 9, 7);
}

std::optional<std::int64_t> AnswerValue(float output)
{
    return Round(static_cast<long double>(output) * 20);
}

QString AnswerText(float output)
{
    const std::optional<std::int64_t> answer = AnswerValue(output);
    // No whole number to show (an output that is not a number): the value as it is.
    return answer ? FloatToStr(static_cast<long double>(*answer))
                  : FloatToStr(static_cast<long double>(output) * 20);
}

void TrainEpochs(TBroxFann& net, int epochs)
{
    for (int epoch = 1; epoch <= epochs; ++epoch)
        for (const TSample& sample : Samples) net.Train(sample.inputs, sample.outputs);
}

TTovrimCommands::TTovrimCommands(std::optional<unsigned> seed) : FSeed(seed) {}

TBroxFann& TTovrimCommands::Network()
{
    if (!BroxFann) BroxFann = std::make_unique<TBroxFann>(DemoLayers, DemoConnectionRate, FSeed);
    return *BroxFann;
}

const TBroxFann& TTovrimCommands::Existing() const
{
    if (!BroxFann) throw Exception("ネットワークがありません");
    return *BroxFann;
}

void TTovrimCommands::Train(int epochs)
{
    TrainEpochs(Network(), epochs);
}

QString TTovrimCommands::ErrorText() const
{
    return MseText(Existing().GetMSE());
}

void TTovrimCommands::Draw(QImage& bitmap) const
{
    Existing().CreateNeuronBmp(bitmap);
}

std::optional<QString> TTovrimCommands::Add(const QString& text1, const QString& text2)
{
    if (!BroxFann) return std::nullopt;
    float inputs[2];
    inputs[0] = Addend(text1);
    inputs[1] = Addend(text2);
    float outputs[1];
    BroxFann->Run(inputs, outputs);
    return AnswerText(outputs[0]);
}

void TTovrimCommands::Destroy()
{
    // Taken out of the field first, then freed.
    std::unique_ptr<TBroxFann> network = std::move(BroxFann);
}
