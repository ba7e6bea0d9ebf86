/*
 * Shows a TEvaluation on the test part. The error summary is always shown. For class outputs, the
 * panel also shows the accuracy headline, a per-class score table and a scaled picture of the
 * confusion matrix. Show always starts from Clear, so nothing from an earlier evaluation is left
 * behind. The class table is hidden unless there are classes. Each figure is copied into its
 * widget's accessible description.
 */
#include "ResultsPanel.h"

#include "ConfusionMatrix.h"
#include "DisplayTexts.h"
#include "NumberTexts.h"
#include "Translation.h"

#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Three decimals, for example 0.8571 becomes "0.857". A score with no value, such as precision for
// a class that was never predicted, reads as "undefined".
QString Share(std::optional<float> value)
{
    return value ? QString::number(static_cast<double>(*value), 'f', 3) : Tr("ResultsPanel", "undefined");
}

} // namespace

TResultsPanel::TResultsPanel(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    FAccuracy = new QLabel;
    FAccuracy->setAccessibleName(Tr("ResultsPanel", "Accuracy on the test part"));
    FAccuracy->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont big = FAccuracy->font();
    // The accuracy line is drawn 1.4 times the default font size, as the headline of the panel.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    FAccuracy->setFont(big);
    layout->addWidget(FAccuracy);
    FErrors = new QLabel;
    FErrors->setWordWrap(true);
    FErrors->setAccessibleName(Tr("ResultsPanel", "Errors on the test part"));
    FErrors->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    layout->addWidget(FErrors);
    FClasses = new QTableWidget;
    FClasses->setAccessibleName(Tr("ResultsPanel", "Each class's precision, recall and F1"));
    FClasses->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(FClasses);
    FMatrix = new QLabel;
    FMatrix->setAccessibleName(Tr("ResultsPanel", "Confusion matrix"));
    FMatrix->setAlignment(Qt::AlignCenter);
    // The stretch factor gives the matrix picture whatever height the labels and the table leave.
    layout->addWidget(FMatrix, 1);
    // The panel starts in the same empty state that Show resets to.
    Clear();
}

void TResultsPanel::Clear()
{
    FAccuracy->setText(Tr("ResultsPanel", "No results yet: train a network first."));
    FAccuracy->setAccessibleDescription(FAccuracy->text());
    FErrors->clear();
    FClasses->clear();
    FClasses->setRowCount(0);
    FClasses->setColumnCount(0);
    // Hidden while empty, so outputs that are not classes show no blank table.
    FClasses->hide();
    FMatrix->clear();
    FMatrix->setAccessibleDescription({});
}

void TResultsPanel::Show(const TEvaluation& evaluation)
{
    // Clear first, so an evaluation without classes leaves no table or matrix from an earlier run.
    Clear();
    const TTestResult& test = evaluation.test;
    // The text says when the squared error is in scaled units. The largest errors that follow are
    // always in the data's units.
    QString errors = (evaluation.scaled ? Tr("ResultsPanel", "mean squared error (scaled units): %1")
                                        : Tr("ResultsPanel", "mean squared error: %1"))
                         .arg(QString::fromStdString(CNumber(test.MSE)));
    if (!test.MaxError.empty()) {
        QStringList largest;
        for (const float e : test.MaxError) largest << QString::fromStdString(CNumber(e));
        errors += QLatin1Char('\n') + Tr("ResultsPanel", "largest error per output (the data's units): %1").arg(largest.join(QStringLiteral(", ")));
    }
    FErrors->setText(errors);
    FErrors->setAccessibleDescription(errors);
    // Outputs that are not classes only get a sample count. The class table stays hidden and the
    // matrix stays empty.
    if (!evaluation.classes) {
        FAccuracy->setText(Tr("ResultsPanel", "Test samples: %1").arg(test.Samples));
        FAccuracy->setAccessibleDescription(FAccuracy->text());
        return;
    }
    const TClassReport& report = *evaluation.classes;
    // A report with Accuracy() of 0.9234 and 120 of 130 samples right reads "Accuracy: 92.3% (120
    // of 130 test samples right)".
    const QString accuracy = Tr("ResultsPanel", "Accuracy: %1% (%2 of %3 test samples right)")
                                 .arg(QString::number(100.0 * report.Accuracy(), 'f', 1), QString::number(report.Right()),
                                      QString::number(report.samples));
    FAccuracy->setText(accuracy);
    FAccuracy->setAccessibleDescription(accuracy);

    const std::uint32_t classes = report.Classes();
    FClasses->show();
    FClasses->setColumnCount(4);
    FClasses->setRowCount(static_cast<int>(classes));
    FClasses->setHorizontalHeaderLabels({Tr("ResultsPanel", "precision"), Tr("ResultsPanel", "recall"),
                                         Tr("ResultsPanel", "F1"), Tr("ResultsPanel", "samples")});
    std::vector<QString> names;
    QStringList rows, description;
    for (std::uint32_t k = 0; k < classes; ++k) {
        names.push_back(QString::fromStdString(DisplayName(report.classes[k])));
        rows << names.back();
        const TClassScores scores = report.Scores(k);
        const QStringList cells{Share(scores.precision), Share(scores.recall), Share(scores.f1), QString::number(scores.samples)};
        for (int c = 0; c < cells.size(); ++c) FClasses->setItem(static_cast<int>(k), c, new QTableWidgetItem(cells[c]));
        description << Tr("ResultsPanel", "%1: precision %2, recall %3, F1 %4").arg(names.back(), cells[0], cells[1], cells[2]);
    }
    FClasses->setVerticalHeaderLabels(rows);
    // Every class in sight, the picture taking the rest.
    FClasses->setFixedHeight(FClasses->horizontalHeader()->height() + FClasses->verticalHeader()->length() +
                             2 * FClasses->frameWidth());
    FClasses->setAccessibleDescription(description.join(QStringLiteral("; ")));

    QImage picture(ConfusionMatrixSize, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        PaintConfusionMatrix(painter, names, report.confusion, Tr("ResultsPanel", "Confusion matrix on the test part"));
    }
    // Shown at 55% of its size in layout pixels, sharp on a HiDPI screen.
    const qreal ratio = devicePixelRatioF();
    // With a ratio of 2, the image is scaled to 1.1 times its size in device pixels. Tagged with
    // ratio 2, it then takes 0.55 of its size in layout pixels.
    QPixmap shown = QPixmap::fromImage(picture.scaled(ConfusionMatrixSize * (0.55 * ratio), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    shown.setDevicePixelRatio(ratio);
    FMatrix->setPixmap(shown);
    QStringList cells;
    // Only the non-zero cells are described, each as the first class taken for the second with its
    // count, to keep the screen-reader text short.
    for (std::uint32_t d = 0; d < classes; ++d)
        for (std::uint32_t a = 0; a < classes; ++a)
            if (report.Count(d, a) > 0)
                cells << Tr("ResultsPanel", "%1 taken for %2: %3").arg(names[d], names[a], QString::number(report.Count(d, a)));
    FMatrix->setAccessibleDescription(cells.join(QStringLiteral("; ")));
}
