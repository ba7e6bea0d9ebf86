#pragma once
// The held-out step: the training, validation and test shares and the seed (shown in plain
// words: the same seed gives the same parts), the parts stratified by class, and how many
// samples of each class each part got. The window splits; the panel shows and collects.

#include "StudioSession.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace Ui {
class HeldOutPanel;
}

class THeldOutPanel : public QWidget {
    Q_OBJECT
public:
    explicit THeldOutPanel(QWidget* parent = nullptr);
    ~THeldOutPanel() override;

    THeldOut HeldOut() const;
    void SetHeldOut(const THeldOut& heldOut);
    // classNames: one per class (empty without classes).
    void ShowParts(const TStudioParts& parts, const std::vector<std::string>& classNames);
    void ShowError(const QString& message);

signals:
    void Changed();

private:
    void ShowSeed();

    std::unique_ptr<Ui::HeldOutPanel> FUi;
};
