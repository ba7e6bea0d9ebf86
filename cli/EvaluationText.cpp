/*
 * Turns a test evaluation into three forms: terminal lines in the user's language, a JSON object,
 * and a CSV of the kept predictions. The text and the JSON read the same TTestResult together with
 * the optional fixed-point, regression and class parts, and each part is shown only when present.
 * The scaled flag decides whether mse and bit fail are labelled as scaled units, while the largest
 * errors and the regression scores are given in the data's units. Numbers are spelled by CNumber
 * in text and by JsonNumber in JSON.
 */
#include "EvaluationText.h"

#include "ClassReportText.h"
#include "NumberTexts.h"
#include "Translation.h"

#include <QJsonArray>

#include <type_traits>

std::string EvaluationText(const TEvaluation& e)
{
    const TTestResult& r = e.test;
    std::string lines;
    // The fixed-point lines come first, and the count of out-of-range inputs appears only when it
    // is above zero.
    if (e.fixed) {
        lines = Tr("EvaluationText", "decimal point: %1").arg(e.fixed->decimalPoint).toStdString() + "\n";
        // The library warns that sums of such inputs may overflow 32 bits.
        if (e.fixed->inputsOutOfRange > 0)
            lines += Tr("EvaluationText", "inputs outside -1..1, where the fixed-point sums may overflow: %1")
                         .arg(QString::number(e.fixed->inputsOutOfRange))
                         .toStdString() +
                     "\n";
    }
    // Both numbers are formatted once as QString so that they can fill the %1 and %2 placeholders
    // below.
    const QString mse = QString::fromStdString(CNumber(r.MSE)), limit = QString::fromStdString(CNumber(r.BitFailLimit));
    // Each label has a scaled and a plain wording, picked by e.scaled; the heading for the largest
    // errors is left open so that the values follow on the same line.
    lines += Tr("EvaluationText", "samples: %1").arg(QString::number(r.Samples)).toStdString() + "\n" +
             (e.scaled ? Tr("EvaluationText", "mse (scaled units): %1") : Tr("EvaluationText", "mse: %1")).arg(mse).toStdString() +
             "\n" +
             (e.scaled ? Tr("EvaluationText", "bit fail (scaled units): %1 (limit %2)") : Tr("EvaluationText", "bit fail: %1 (limit %2)"))
                 .arg(QString::number(r.BitFail), limit)
                 .toStdString() +
             "\n" +
             (e.scaled ? TrS("EvaluationText", "largest error per output (the data's units):")
                       : TrS("EvaluationText", "largest error per output:"));
    // Each output's largest error is appended after the heading, each preceded by one space, and a
    // single newline closes the line.
    for (const float error : r.MaxError) lines.append(1, ' ').append(CNumber(error));
    lines += '\n';
    if (e.regression) {
        const TRegressionScores& g = *e.regression;
        // One generic lambda serves both the plain double lists (mse, mae) and the optional list
        // (r2): if constexpr picks the branch by element type, an empty optional prints -, and
        // every value is narrowed to float before CNumber.
        const auto list = [](const std::string& title, const auto& values) {
            std::string line = title;
            for (const auto& value : values) {
                line += ' ';
                if constexpr (std::is_same_v<std::decay_t<decltype(value)>, double>)
                    line += CNumber(static_cast<float>(value));
                else
                    line += value ? CNumber(static_cast<float>(*value)) : std::string("-");
            }
            return line + '\n';
        };
        // As above, the units are said where the network is scaled; an unscaled network's are the data's throughout.
        lines += list(e.scaled ? TrS("EvaluationText", "mean squared error per output (the data's units):")
                               : TrS("EvaluationText", "mean squared error per output:"),
                      g.mse) +
                 list(e.scaled ? TrS("EvaluationText", "mean absolute error per output (the data's units):")
                               : TrS("EvaluationText", "mean absolute error per output:"),
                      g.mae) +
                 list(TrS("EvaluationText", "R² per output (- where the desired values are all one value):"), g.r2) +
                 Tr("EvaluationText", "over all outputs: mean squared error %1, mean absolute error %2")
                     .arg(QString::fromStdString(CNumber(static_cast<float>(g.mseOverall))),
                          QString::fromStdString(CNumber(static_cast<float>(g.maeOverall))))
                     .toStdString() +
                 '\n';
    }
    // The class report is set apart from the lines above it by a blank line.
    if (e.classes) lines.append(1, '\n').append(ClassReportText(*e.classes));
    return lines;
}

QJsonObject EvaluationJson(const TEvaluation& e)
{
    const TTestResult& r = e.test;
    // In the units object, mse and bit_fail follow the scaled flag, but max_error is always raw.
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
    if (e.regression) {
        const TRegressionScores& g = *e.regression;
        QJsonArray mse, mae, r2;
        for (const double v : g.mse) mse.append(JsonNumber(static_cast<float>(v)));
        for (const double v : g.mae) mae.append(JsonNumber(static_cast<float>(v)));
        // A missing R² becomes JSON null, which is what a default QJsonValue holds.
        for (const std::optional<double>& v : g.r2) r2.append(v ? QJsonValue(JsonNumber(static_cast<float>(*v))) : QJsonValue());
        test.insert("regression", QJsonObject{{"mse", mse},
                                              {"mae", mae},
                                              {"r2", r2},
                                              {"mse_overall", JsonNumber(static_cast<float>(g.mseOverall))},
                                              {"mae_overall", JsonNumber(static_cast<float>(g.maeOverall))},
                                              {"units", "raw"}});
    }
    return test;
}

std::string PredictionsCsv(const TEvaluation& e, std::size_t outputs)
{
    std::string text;
    // header appends one column name per output. A comma goes before every name except the first
    // of the whole text, so the two calls join into one row: with one output it is
    // desired,answered; with three,
    // desired_0,desired_1,desired_2,answered_0,answered_1,answered_2.
    const auto header = [&](const char* word) {
        for (std::size_t k = 0; k < outputs; ++k) {
            if (!text.empty()) text += ',';
            text += word;
            if (outputs > 1) text += '_' + std::to_string(k);
        }
    };
    header("desired");
    header("answered");
    text += '\n';
    // predictions is read as a flat list with 2*outputs values per sample. A newline follows every
    // value whose index plus one is a multiple of 2*outputs, and a comma follows the rest; with
    // two outputs, for example, indices 0 to 3 form the first row and the newline comes after
    // index 3.
    for (std::size_t i = 0; i < e.predictions.size(); ++i) {
        AppendCNumber(text, e.predictions[i]);
        text += (i + 1) % (2 * outputs) == 0 ? '\n' : ',';
    }
    return text;
}
