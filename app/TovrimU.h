#pragma once
// The main window: the train button, the error, the network diagram, two number boxes, the
// add button and the answer. It only wires its controls to the commands.

#include "TovrimCommands.h"

#include <QWidget>

#include <memory>

namespace Ui {
class TTovrimF;
}

class TTovrimF : public QWidget {
    Q_OBJECT
public:
    explicit TTovrimF(QWidget* parent = nullptr);
    ~TTovrimF() override;

    // The controls, bound by name from the form.
    Ui::TTovrimF& Controls() const { return *ui; }

    void Button1Click();
    void Button2Click();
    void FormDestroy();

private:
    std::unique_ptr<Ui::TTovrimF> ui;
    TTovrimCommands FCommands;
};
