#pragma once
// The results step: the saved network's evaluation on the test part. For classes: the accuracy,
// each class's precision, recall and F1, and the confusion matrix as a picture (charts/); for
// other outputs: the errors. Every figure is also the accessible description of its widget, so
// that a screen reader reads it.

#include "Evaluation.h"

#include <QWidget>

class QLabel;
class QTableWidget;

class TResultsPanel : public QWidget {
    Q_OBJECT
public:
    explicit TResultsPanel(QWidget* parent = nullptr);

    void Clear();
    void Show(const TEvaluation& evaluation);
    QLabel* Accuracy() const { return FAccuracy; }
    QTableWidget* Classes() const { return FClasses; }

private:
    QLabel* FAccuracy;
    QTableWidget* FClasses;
    QLabel* FMatrix;
    QLabel* FErrors;
};
