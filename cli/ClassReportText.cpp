/*
 * Turns a class report into text for the terminal and into JSON. The text gives the accuracy, the
 * decision rule, a table of each class's precision, recall, F1 and samples, and a confusion
 * matrix. Table lays out both tables by padding each cell to its column's widest display width. A
 * score with no value shows as "-" in the text and as null in JSON. The text adds a no-answer
 * column only when some sample went unanswered, while the JSON always gives each class's
 * unanswered count.
 */
#include "ClassReportText.h"

#include "DisplayTexts.h"
#include "NumberTexts.h"
#include "Translation.h"

#include <QJsonArray>
#include <QStringList>

#include <algorithm>

namespace {

QString Score(const std::optional<float>& value)
{
    return value ? QString::fromStdString(CNumber(*value)) : QStringLiteral("-");
}

QJsonValue JsonScore(const std::optional<float>& value)
{
    return value ? QJsonValue(JsonNumber(*value)) : QJsonValue(QJsonValue::Null);
}

QString Name(const std::string& bytes)
{
    return QString::fromStdString(DisplayName(bytes));
}

// Rows of cells as columns aligned to their widest cell, two spaces apart.
std::string Table(const std::vector<QStringList>& rows)
{
    // Rows may differ in length, so a column's width is added the first time any row reaches that
    // column.
    std::vector<int> widths;
    for (const QStringList& row : rows)
        for (qsizetype k = 0; k < row.size(); ++k) {
            if (widths.size() <= static_cast<std::size_t>(k)) widths.push_back(0);
            // Widths are measured with DisplayWidth rather than the string's length, so the
            // columns stay aligned on the terminal.
            widths[static_cast<std::size_t>(k)] = std::max(widths[static_cast<std::size_t>(k)], DisplayWidth(row[k]));
        }
    std::string text;
    for (const QStringList& row : rows) {
        QString line;
        for (qsizetype k = 0; k < row.size(); ++k) {
            line += row[k];
            // The last cell gets no padding, so lines end without spaces. Other cells are padded
            // to the column width plus two: a cell of width 3 in a column of width 9 is followed
            // by 8 spaces.
            if (k + 1 < row.size())
                line += QString(widths[static_cast<std::size_t>(k)] - DisplayWidth(row[k]) + 2, QLatin1Char(' '));
        }
        text += line.toStdString() + "\n";
    }
    return text;
}

} // namespace

std::string ClassReportText(const TClassReport& report)
{
    const std::uint32_t classes = report.Classes();
    std::string text = Tr("ClassReportText", "accuracy: %1 (%2 of %3 right)")
                           .arg(QString::fromStdString(CNumber(report.Accuracy())), QString::number(report.Right()),
                                QString::number(report.samples))
                           .toStdString() +
                       "\n";
    // With a threshold, the decision names classes[1] for outputs that reach it and classes[0]
    // otherwise, so this branch reads those two classes.
    text += (report.threshold ? Tr("ClassReportText", "decision: %1 where the output reaches %2, else %3")
                                    .arg(Name(report.classes[1]), QString::fromStdString(CNumber(*report.threshold)),
                                         Name(report.classes[0]))
                              : Tr("ClassReportText", "decision: the largest output (the first of equal ones)"))
                .toStdString() +
            "\n";
    std::vector<QStringList> scores{{Tr("ClassReportText", "class"), Tr("ClassReportText", "precision"), Tr("ClassReportText", "recall"),
                                     Tr("ClassReportText", "F1"), Tr("ClassReportText", "samples")}};
    for (std::uint32_t k = 0; k < classes; ++k) {
        const TClassScores s = report.Scores(k);
        scores.push_back({Name(report.classes[k]), Score(s.precision), Score(s.recall), Score(s.f1),
                          QString::number(s.samples)});
    }
    text += Table(scores);
    text += Tr("ClassReportText", "confusion matrix (a row per desired class, a column per answer):").toStdString() + "\n";
    // The no-answer column appears only if at least one class has an unanswered sample.
    const bool unanswered = std::any_of(report.unanswered.begin(), report.unanswered.end(), [](auto n) { return n > 0; });
    // The header row starts with an empty cell above the column of desired-class names.
    std::vector<QStringList> matrix{{QString()}};
    for (std::uint32_t k = 0; k < classes; ++k) matrix.front() << Name(report.classes[k]);
    if (unanswered) matrix.front() << Tr("ClassReportText", "no answer");
    for (std::uint32_t j = 0; j < classes; ++j) {
        QStringList row{Name(report.classes[j])};
        // Count(j, k) is taken with j as the desired class and k as the answer, so rows are
        // desired classes and columns are answers.
        for (std::uint32_t k = 0; k < classes; ++k) row << QString::number(report.Count(j, k));
        if (unanswered) row << QString::number(report.unanswered[j]);
        matrix.push_back(row);
    }
    return text + Table(matrix);
}

QJsonObject ClassReportJson(const TClassReport& report)
{
    QJsonArray classes, confusion;
    for (std::uint32_t k = 0; k < report.Classes(); ++k) {
        const TClassScores s = report.Scores(k);
        classes.append(QJsonObject{{"name", Name(report.classes[k])},
                                   {"precision", JsonScore(s.precision)},
                                   {"recall", JsonScore(s.recall)},
                                   {"f1", JsonScore(s.f1)},
                                   {"samples", static_cast<qint64>(s.samples)},
                                   {"unanswered", static_cast<qint64>(report.unanswered[k])}});
        QJsonArray row;
        // Same orientation as the text matrix: the outer index k is the desired class, with one
        // row per class.
        for (std::uint32_t j = 0; j < report.Classes(); ++j) row.append(static_cast<qint64>(report.Count(k, j)));
        confusion.append(row);
    }
    QJsonObject json{{"samples", static_cast<qint64>(report.samples)},
                     {"right", static_cast<qint64>(report.Right())},
                     {"accuracy", JsonNumber(report.Accuracy())},
                     {"decision", report.threshold ? "threshold" : "largest"},
                     {"classes", classes},
                     {"confusion", confusion}};
    // The threshold key exists only when the decision is by threshold, matching the value of
    // "decision".
    if (report.threshold) json.insert("threshold", JsonNumber(*report.threshold));
    return json;
}
