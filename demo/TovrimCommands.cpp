/*
 * Owns the commands' single network, created lazily from the task and optional seed and kept until
 * Destroy. Training and Network create it when absent. ErrorText and Draw require it and raise
 * through Existing. Add returns nothing until it exists.
 */
#include "TovrimCommands.h"

#include "NumberTexts.h"
#include "Translation.h"

QString MseText(float mse)
{
    // Seven decimals in a field of nine characters, so 0.5 gives "0.5000000".
    return FormatFixed(static_cast<long double>(mse), 9, 7);
}

TTovrimCommands::TTovrimCommands(std::optional<unsigned> seed, const TTask& task) : FTask(task), FSeed(seed) {}

void TTovrimCommands::EnsureNetwork()
{
    if (!BroxFann) BroxFann = std::make_unique<TBroxFann>(FTask.Layers(), FTask.ConnectionRate(), FSeed);
}

TBroxFann& TTovrimCommands::Network()
{
    EnsureNetwork();
    return *BroxFann;
}

const TBroxFann& TTovrimCommands::Existing() const
{
    if (!BroxFann) throw Exception(Tr("TTovrimCommands", "ネットワークがありません"));
    return *BroxFann;
}

void TTovrimCommands::Train(int epochs)
{
    FTask.Train(Network(), epochs);
}

QString TTovrimCommands::ErrorText() const
{
    return MseText(Existing().GetMSE());
}

std::optional<QString> TTovrimCommands::Add(const QString& text1, const QString& text2)
{
    // With no network neither text is parsed, so malformed input raises nothing.
    if (!BroxFann) return std::nullopt;
    // The first text is converted first, so that its error is the one raised.
    const long double a = StrToFloat(text1);
    const long double b = StrToFloat(text2);
    const std::array<float, 2> inputs = FTask.Inputs(a, b);
    float outputs[1];
    BroxFann->Run(inputs, outputs);
    return FTask.AnswerText(outputs[0]);
}

void TTovrimCommands::Destroy()
{
    // Taken out of the field first, then freed.
    std::unique_ptr<TBroxFann> network = std::move(BroxFann);
}
