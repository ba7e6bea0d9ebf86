/*
 * The panel shows one training at a time. Begin resets the figures and starts a clock and a redraw
 * timer. Report then feeds each step into the curve and only marks the panel dirty. Redraw, on
 * each timer tick, refreshes the curve, epoch, speed and progress when something new came in.
 * Finish forces a last redraw, stops the timer and writes the status; ShowError stops the timer
 * and shows the message instead. The buttons are not owned here: they trigger the window's actions
 * and follow their text and enabled state.
 */
#include "TrainingPanel.h"

#include "ErrorCurve.h"
#include "NumberTexts.h"
#include "Translation.h"

#include <QAction>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Redraws a few times a second: often enough to look live, rarely enough to cost nothing.
constexpr int RedrawMilliseconds = 200;

QPushButton* ButtonFor(QAction* action)
{
    // Without the menu's mnemonic, which the menu bar has: F5 and Esc reach them anyway.
    auto* button = new QPushButton(action->text().remove(QLatin1Char('&')));
    button->setAccessibleName(action->text().remove(QLatin1Char('&')));
    button->setEnabled(action->isEnabled());
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    // Keeps the button in step with the action whenever the window renames, enables or disables
    // it.
    QObject::connect(action, &QAction::changed, button, [button, action] {
        button->setText(action->text().remove(QLatin1Char('&')));
        button->setAccessibleName(action->text().remove(QLatin1Char('&')));
        button->setEnabled(action->isEnabled());
    });
    return button;
}

QString Number(float value)
{
    return QString::fromStdString(CNumber(value));
}

} // namespace

TTrainingPanel::TTrainingPanel(QAction* train, QAction* stop, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonFor(train));
    buttons->addWidget(ButtonFor(stop));
    buttons->addStretch();
    layout->addLayout(buttons);
    auto* pictures = new QHBoxLayout;
    FCurve = new TErrorCurve;
    pictures->addWidget(FCurve, 3);
    FDiagram = new QLabel;
    FDiagram->setAlignment(Qt::AlignCenter);
    FDiagram->setMinimumSize(160, 160);
    FDiagram->setAccessibleName(Tr("TrainingPanel", "Network diagram"));
    FDiagram->setAccessibleDescription(Tr("TrainingPanel", "The network's neurons and connections, coloured and widened by their weights"));
    pictures->addWidget(FDiagram, 2);
    layout->addLayout(pictures, 1);
    auto* figures = new QHBoxLayout;
    FEpoch = new QLabel;
    FEpoch->setAccessibleName(Tr("TrainingPanel", "Epoch"));
    FSpeed = new QLabel;
    FSpeed->setAccessibleName(Tr("TrainingPanel", "Epochs per second"));
    figures->addWidget(FEpoch);
    figures->addWidget(FSpeed);
    figures->addStretch();
    layout->addLayout(figures);
    FProgress = new QProgressBar;
    FProgress->setAccessibleName(Tr("TrainingPanel", "Progress towards the epoch limit"));
    layout->addWidget(FProgress);
    FStatus = new QLabel;
    FStatus->setWordWrap(true);
    FStatus->setAccessibleName(Tr("TrainingPanel", "Training status"));
    FStatus->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    layout->addWidget(FStatus);
    FRedraw = new QTimer(this);
    FRedraw->setInterval(RedrawMilliseconds);
    connect(FRedraw, &QTimer::timeout, this, &TTrainingPanel::Redraw);
}

void TTrainingPanel::Begin(std::uint32_t maxEpochs, std::uint64_t epochsBefore)
{
    // Only a new training clears the curve and the best validation error. A continued one extends
    // the curve, and its best must beat the earlier runs'.
    if (epochsBefore == 0) {
        FCurve->Clear();
        FBestValidation.reset();
    }
    FBefore = epochsBefore;
    // FMax is an absolute epoch. With 300 epochs before and a limit of 500, FMax is 800 and the
    // bar starts at 1000*300/800 = 375.
    FMax = epochsBefore + maxEpochs;
    // The speed counts only this run's epochs, since FStepsAtClock starts where this run starts.
    FLastStep = FStepsAtClock = epochsBefore;
    // The range is in thousandths, so the value fits an int however many epochs there are; the max
    // with 1 avoids dividing by zero when FMax is 0.
    FProgress->setRange(0, 1000);
    FProgress->setValue(static_cast<int>(1000 * epochsBefore / std::max<std::uint64_t>(FMax, 1)));
    FStatus->setText(Tr("TrainingPanel", "Training…"));
    FClock.start();
    FRedraw->start();
}

void TTrainingPanel::Report(const TJobReport& report)
{
    // Only step reports that carry a training error reach the curve; every other report is
    // ignored.
    if (report.kind != TJobReport::TKind::Step || !report.mse) return;
    // report.step counts within this run: step 20 after 300 earlier epochs is epoch 320.
    const std::uint64_t epoch = FBefore + report.step;
    FCurve->Add(epoch, *report.mse, report.validationMse);
    // A lower validation error is the best so far, as the training keeps it.
    if (report.validationMse && (!FBestValidation || *report.validationMse < *FBestValidation)) {
        FBestValidation = report.validationMse;
        FCurve->MarkBest(epoch);
    }
    FLastStep = epoch;
    // Nothing is drawn here; the timer's next tick draws whatever has gathered.
    FDirty = true;
}

void TTrainingPanel::ShowDiagram(const QImage& diagram)
{
    // The picture is scaled to the label's size at this moment, keeping its aspect ratio.
    FDiagram->setPixmap(QPixmap::fromImage(diagram).scaled(FDiagram->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TTrainingPanel::Redraw()
{
    if (!FDirty) return;
    FDirty = false;
    FCurve->Refresh();
    FEpoch->setText(Tr("TrainingPanel", "epoch %1 of %2").arg(QString::number(FLastStep), QString::number(FMax)));
    const double seconds = static_cast<double>(FClock.elapsed()) / 1000.0;
    // Skips the speed until at least a millisecond has passed, which avoids dividing by zero.
    // Example: 300 before, epoch 800 after 10 s gives 50 epochs/s.
    if (seconds > 0)
        FSpeed->setText(Tr("TrainingPanel", "%1 epochs/s")
                            .arg(QString::number(static_cast<double>(FLastStep - FStepsAtClock) / seconds, 'f', 0)));
    FProgress->setValue(static_cast<int>(1000 * FLastStep / std::max<std::uint64_t>(FMax, 1)));
}

void TTrainingPanel::Finish(const TFileTrainingResult& result, std::uint64_t epochsBefore)
{
    // Forces one last redraw even if no report came since the last tick, so the final epoch and
    // progress show before the timer stops.
    FDirty = true;
    Redraw();
    FRedraw->stop();
    QString status;
    // A stop by hand is reported first, then the patience running out, and otherwise a plain
    // finish.
    if (result.stopped) status = Tr("TrainingPanel", "Stopped at epoch %1; Continue goes on from there.").arg(epochsBefore + result.steps);
    else if (result.patienceRanOut) status = Tr("TrainingPanel", "Stopped early at epoch %1: the validation error stopped getting better.").arg(epochsBefore + result.steps);
    else status = Tr("TrainingPanel", "Finished after %1 epochs.").arg(epochsBefore + result.steps);
    // The kept network's epoch comes from the result, not from the panel's own running best, and
    // is offset by the epochs before this run.
    if (result.best) {
        FCurve->MarkBest(epochsBefore + result.best->step);
        FCurve->Refresh();
        status += QLatin1Char(' ') + Tr("TrainingPanel", "Best network kept: epoch %1, validation error %2.")
                                         .arg(QString::number(epochsBefore + result.best->step), Number(result.best->validationMse));
    }
    FStatus->setText(status);
    FStatus->setAccessibleDescription(status);
}

void TTrainingPanel::ShowError(const QString& message)
{
    // The curve and figures stay as they were at the error.
    FRedraw->stop();
    FStatus->setText(message);
    FStatus->setAccessibleDescription(message);
}
