#pragma once
// The main window: the train button, the error, the network diagram, two number boxes, the
// add button and the answer. It only wires its controls to the demo's session.

#include "AdditionSession.h"

#include <QWidget>

#include <memory>

class QPushButton;

namespace Ui {
class TTovrimF;
}

class TTovrimF : public QWidget {
    Q_OBJECT
public:
    explicit TTovrimF(QWidget* parent = nullptr);
    ~TTovrimF() override;

private slots:
    void Button1Click();
    void Button2Click();

private:
    void FormDestroy();
    // Runs handler on button's clicks, with its errors shown in the error box.
    void Wire(QPushButton* button, void (TTovrimF::*handler)());

    std::unique_ptr<Ui::TTovrimF> ui;
    TAdditionSession FSession;
};
