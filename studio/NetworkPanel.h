#pragma once
// The network step: the hidden layers as text ("8", "16 8"; the inputs and outputs come from the
// data), the connection rate or a shortcut network, the functions, the algorithm with only the settings it takes, the error function, the
// scaling, the epoch limit and the patience of the early stop. The choices offered are the
// workbench's own (Names.h: what training takes).

#include "StudioSession.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace Ui {
class NetworkPanel;
}
class QComboBox;
class QDoubleSpinBox;

class TNetworkPanel : public QWidget {
    Q_OBJECT
public:
    explicit TNetworkPanel(QWidget* parent = nullptr);
    ~TNetworkPanel() override;

    // Nothing (and the reason shown) while the hidden layers' text is not one.
    std::optional<TNetworkChoice> Choice() const;
    void SetChoice(const TNetworkChoice& choice);

    QComboBox* Algorithms() const;
    QComboBox* HiddenFunctions() const;
    QDoubleSpinBox* LearningRate() const;
    QDoubleSpinBox* Momentum() const;
    QDoubleSpinBox* ConnectionRate() const;

signals:
    void Changed();

private:
    void AlgorithmChosen();
    void ShortcutChosen();

    std::unique_ptr<Ui::NetworkPanel> FUi;
};
