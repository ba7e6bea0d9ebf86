#include "TovrimU.h"

#include "ErrorBox.h"
#include "ui_TovrimU.h"

#include <QApplication>
#include <QFont>

namespace {

// The busy cursor while a command runs.
class TBusyCursor {
public:
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

// The window's font, which every control takes: a Japanese fixed-pitch Gothic face 23 pixels
// high. The form's format has no pixel sizes, so it is made here.
QFont WindowFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"),
                      QStringLiteral("Noto Sans Mono CJK JP")});
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(23);
    font.setWeight(QFont::Normal);
    return font;
}

} // namespace

TTovrimF::TTovrimF(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TTovrimF>())
{
    setFont(WindowFont());
    ui->setupUi(this);
    // The background is the button face.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    setPalette(palette);
    setAutoFillBackground(true);
    move(190, 120);

    Wire(ui->Button1, &TTovrimF::Button1Click);
    Wire(ui->Button2, &TTovrimF::Button2Click);
}

void TTovrimF::Wire(QPushButton* button, void (TTovrimF::*handler)())
{
    connect(button, &QPushButton::clicked, this, [this, handler] { ErrorBox::Dispatch(this, handler); });
}

TTovrimF::~TTovrimF()
{
    // While the controls still exist.
    FormDestroy();
}

void TTovrimF::Button1Click()
{
    const TBusyCursor busy;
    FSession.Train();
    ui->Label1->setText(FSession.ErrorText());
    ui->Image1->SetProportional(true);
    ui->Image1->SetStretch(true);
    QImage bitmap = ui->Image1->Picture();
    FSession.Draw(bitmap);
    ui->Image1->SetPicture(bitmap);
}

void TTovrimF::Button2Click()
{
    if (const auto answer = FSession.Add(ui->SpinEdit1->Text(), ui->SpinEdit2->Text()))
        ui->Label4->setText(*answer);
}

void TTovrimF::FormDestroy()
{
    FSession.Destroy();
}
