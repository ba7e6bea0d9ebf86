/*
 * Holds at most one network, made on demand from the task's layers, connection rate and the
 * optional seed. Train and Network make it when it is missing. ErrorText and Draw go through
 * Existing, which raises instead. Add answers nothing without a network, and Destroy empties the
 * field.
 */
#include "AdditionSession.h"

#include "NumberTexts.h"
#include "Translation.h"

QString MseText(float mse)
{
    // Width 9 with seven decimals, so an error of 0.0123 reads "0.0123000".
    return FormatFixed(static_cast<long double>(mse), 9, 7);
}

TAdditionSession::TAdditionSession(std::optional<unsigned> seed, const TTask& task) : FTask(task), FSeed(seed) {}

void TAdditionSession::EnsureNetwork()
{
    // Made only while the field is empty, so repeated calls keep the trained weights.
    if (!BroxFann) BroxFann = std::make_unique<TBroxFann>(FTask.Layers(), FTask.ConnectionRate(), FSeed);
}

TBroxFann& TAdditionSession::Network()
{
    EnsureNetwork();
    return *BroxFann;
}

const TBroxFann& TAdditionSession::Existing() const
{
    if (!BroxFann) throw Exception(Tr("AdditionSession", "ネットワークがありません"));
    return *BroxFann;
}

void TAdditionSession::Train(int epochs)
{
    FTask.Train(Network(), epochs);
}

QString TAdditionSession::ErrorText() const
{
    return MseText(Existing().GetMSE());
}

std::optional<QString> TAdditionSession::Add(const QString& text1, const QString& text2)
{
    if (!BroxFann) return std::nullopt;
    // The first text is converted first, so that its error is the one raised.
    const long double a = StrToFloat(text1);
    const long double b = StrToFloat(text2);
    const std::array<float, 2> inputs = FTask.Inputs(a, b);
    float outputs[1];
    BroxFann->Run(inputs, outputs);
    return FTask.AnswerText(outputs[0]);
}

void TAdditionSession::Destroy()
{
    // Taken out of the field first, then freed.
    std::unique_ptr<TBroxFann> network = std::move(BroxFann);
}
