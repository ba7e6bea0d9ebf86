#pragma once
// The training step: Train, Stop and Continue (the window's actions), the live error curve, the
// epoch, the epochs per second and the progress towards the epoch limit. Reports come from the
// window's thread, as many as the training gives; the panel redraws at most a few times a
// second (a timer), never per report.

#include "FileTraining.h"
#include "JobControl.h"

#include <QElapsedTimer>
#include <QWidget>

#include <cstdint>

class QAction;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class TErrorCurve;

class TTrainingPanel : public QWidget {
    Q_OBJECT
public:
    TTrainingPanel(QAction* train, QAction* stop, QWidget* parent = nullptr);

    // A training begins: anew (the curve cleared) or continued after epochsBefore epochs.
    void Begin(std::uint32_t maxEpochs, std::uint64_t epochsBefore);
    void Report(const TJobReport& report);
    void ShowDiagram(const QImage& diagram);
    void Finish(const TFileTrainingResult& result, std::uint64_t epochsBefore);
    void ShowError(const QString& message);
    TErrorCurve* Curve() const { return FCurve; }

private:
    void Redraw();

    TErrorCurve* FCurve;
    QLabel* FDiagram;
    QLabel* FEpoch;
    QLabel* FSpeed;
    QLabel* FStatus;
    QProgressBar* FProgress;
    QTimer* FRedraw;
    QElapsedTimer FClock;
    std::uint64_t FBefore = 0, FLastStep = 0, FStepsAtClock = 0, FMax = 0;
    std::optional<float> FBestValidation;
    bool FDirty = false;
};
