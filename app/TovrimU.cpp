#include "TovrimU.h"

#include "Application.h"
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

    connect(ui->Button1, &QPushButton::clicked, this, [this] { Application::Dispatch(this, [this] { Button1Click(); }); });
    connect(ui->Button2, &QPushButton::clicked, this, [this] { Application::Dispatch(this, [this] { Button2Click(); }); });
}

TTovrimF::~TTovrimF()
{
    // While the controls still exist.
    FormDestroy();
}

void TTovrimF::Button1Click()
{
    const TBusyCursor busy;
    ui->Label1->setText(FCommands.Train());
    ui->Image1->SetProportional(true);
    ui->Image1->SetStretch(true);
    FCommands.Draw(ui->Image1->Picture());
}

void TTovrimF::Button2Click()
{
    if (const auto answer = FCommands.Add(ui->SpinEdit1->Text(), ui->SpinEdit2->Text()))
        ui->Label4->setText(*answer);
}

void TTovrimF::FormDestroy()
{
    FCommands.Destroy();
}
