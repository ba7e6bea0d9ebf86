#include "EvaluationText.h"

#include "ClassReportText.h"
#include "NumberTexts.h"
#include "Translation.h"

#include <QJsonArray>

std::string EvaluationText(const TEvaluation& e)
{
    const TTestResult& r = e.test;
    std::string lines;
    if (e.fixed) {
        lines = Tr("EvaluationText", "decimal point: %1").arg(e.fixed->decimalPoint).toStdString() + "\n";
        // The library warns that sums of such inputs may overflow 32 bits.
        if (e.fixed->inputsOutOfRange > 0)
            lines += Tr("EvaluationText", "inputs outside -1..1, where the fixed-point sums may overflow: %1")
                         .arg(QString::number(e.fixed->inputsOutOfRange))
                         .toStdString() +
                     "\n";
    }
    const QString mse = QString::fromStdString(CNumber(r.MSE)), limit = QString::fromStdString(CNumber(r.BitFailLimit));
    lines += Tr("EvaluationText", "samples: %1").arg(QString::number(r.Samples)).toStdString() + "\n" +
             (e.scaled ? Tr("EvaluationText", "mse (scaled units): %1") : Tr("EvaluationText", "mse: %1")).arg(mse).toStdString() +
             "\n" +
             (e.scaled ? Tr("EvaluationText", "bit fail (scaled units): %1 (limit %2)") : Tr("EvaluationText", "bit fail: %1 (limit %2)"))
                 .arg(QString::number(r.BitFail), limit)
                 .toStdString() +
             "\n" +
             (e.scaled ? TrS("EvaluationText", "largest error per output (the data's units):")
                       : TrS("EvaluationText", "largest error per output:"));
    for (const float error : r.MaxError) lines.append(1, ' ').append(CNumber(error));
    lines += '\n';
    if (e.classes) lines.append(1, '\n').append(ClassReportText(*e.classes));
    return lines;
}

QJsonObject EvaluationJson(const TEvaluation& e)
{
    const TTestResult& r = e.test;
    const QString measured = e.scaled ? QStringLiteral("scaled") : QStringLiteral("raw");
    QJsonArray maxError;
    for (const float error : r.MaxError) maxError.append(JsonNumber(error));
    QJsonObject test{{"samples", static_cast<qint64>(r.Samples)},
                     {"mse", JsonNumber(r.MSE)},
                     {"bit_fail", static_cast<qint64>(r.BitFail)},
                     {"bit_fail_limit", JsonNumber(r.BitFailLimit)},
                     {"max_error", maxError},
                     {"units", QJsonObject{{"mse", measured}, {"bit_fail", measured}, {"max_error", "raw"}}}};
    if (e.fixed) {
        test.insert("decimal_point", e.fixed->decimalPoint);
        test.insert("inputs_out_of_range", static_cast<qint64>(e.fixed->inputsOutOfRange));
    }
    if (e.classes) test.insert("classification", ClassReportJson(*e.classes));
    return test;
}
