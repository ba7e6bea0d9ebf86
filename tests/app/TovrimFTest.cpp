// The main window as a person uses it, on the offscreen platform.

#include "NumberTexts.h"
#include "TovrimU.h"
#include "WindowControls.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <cstdlib>
#include <functional>
#include <limits>

// Counts the networks that the library frees, through the linker's --wrap; and seeds the C
// generator right before the library draws a network's weights, so that one press of 学習 gives
// the same network every time (the README's picture: 3 + 4 answered with 7).
static int networksFreed = 0;
extern "C" {
void __real_fann_destroy(struct fann*);
void __wrap_fann_destroy(struct fann* ann)
{
    ++networksFreed;
    __real_fann_destroy(ann);
}
void __real_fann_randomize_weights(struct fann* ann, float min_weight, float max_weight);
void __wrap_fann_randomize_weights(struct fann* ann, float min_weight, float max_weight)
{
    std::srand(1);
    __real_fann_randomize_weights(ann, min_weight, max_weight);
}
}

class TovrimFTest : public QObject {
    Q_OBJECT

private:
    // Runs action, which opens a modal box, and closes the box with OK from a timer;
    // returns the box's title, text and whether it was modal, with the error icon and one OK button.
    struct Box {
        QString title, text;
        bool errorIcon = false, onlyOk = false, modal = false;
    };
    Box CloseModalBox(const std::function<void()>& action)
    {
        Box seen;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            seen = {box->windowTitle(), box->text(), box->icon() == QMessageBox::Critical,
                    box->buttons().size() == 1 && box->standardButtons() == QMessageBox::Ok,
                    box->isModal()};
            box->button(QMessageBox::Ok)->click();
        });
        action();
        return seen;
    }

    static void Show(TTovrimF& window)
    {
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

private slots:
    void initTestCase() { FormatSettings.DecimalSeparator = u'.'; }

    void windowAtStart()
    {
        TTovrimF window;
        Show(window);
        const WindowControls c(window);
        QVERIFY(c.AllFound());
        QCOMPARE(window.windowTitle(), QString("TovrimF"));
        QCOMPARE(window.size(), QSize(904, 641));
        QCOMPARE(window.pos(), QPoint(190, 120));
        QCOMPARE(QFontInfo(window.font()).pixelSize(), 23);
        QVERIFY(QStringList({"ＭＳ ゴシック", "IPAGothic", "Noto Sans Mono CJK JP"})
                    .contains(QFontInfo(window.font()).family()));

        struct Control {
            QWidget* widget;
            QRect place;  // labels size themselves: only their left and top are fixed
            QString text;
        };
        const Control controls[] = {
            {c.Label1, {376, 24, 0, 0}, "Label1"},     {c.Label2, {184, 403, 0, 0}, "+"},
            {c.Label3, {364, 403, 0, 0}, "="},         {c.Label4, {424, 403, 0, 0}, "Label4"},
            {c.Image1, {152, 72, 537, 313}, {}},       {c.Label5, {192, 24, 0, 0}, "平均二乗誤差"},
            {c.Button1, {32, 40, 120, 25}, "学習"},    {c.Button2, {552, 403, 120, 25}, "加算"},
            {c.SpinEdit1, {40, 400, 121, 34}, "0"},    {c.SpinEdit2, {216, 400, 121, 34}, "0"}};
        for (const Control& control : controls) {
            QCOMPARE(control.widget->pos(), control.place.topLeft());
            if (control.place.width() > 0) QCOMPARE(control.widget->size(), control.place.size());
            if (auto* label = qobject_cast<QLabel*>(control.widget)) QCOMPARE(label->text(), control.text);
            if (auto* button = qobject_cast<QPushButton*>(control.widget)) QCOMPARE(button->text(), control.text);
            if (auto* box = qobject_cast<TSpinEdit*>(control.widget)) QCOMPARE(box->Text(), control.text);
        }
        // Labels are as wide as their text: about 12 pixels a half-width character and 24 a
        // full-width one (the stand-in face gives 11.5 and 23).
        QVERIFY2(qAbs(c.Label1->width() - 72) <= 4, qPrintable(QString::number(c.Label1->width())));
        QVERIFY2(qAbs(c.Label5->width() - 144) <= 8, qPrintable(QString::number(c.Label5->width())));

        QCOMPARE(QApplication::focusWidget(), c.Button1);
        QWidget* const order[] = {c.Button2, c.SpinEdit1, c.SpinEdit2, c.Button1};
        for (QWidget* next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        QVERIFY(c.Image1->Picture().isNull());
        QVERIFY(!c.Image1->Proportional() && !c.Image1->Stretch());
    }

    // Before training the add button changes nothing, and closing frees nothing.
    void addBeforeTrainingDoesNothing()
    {
        networksFreed = 0;
        {
            TTovrimF window;
            Show(window);
            const WindowControls c(window);
            c.SpinEdit1->SetText("");
            QTest::mouseClick(c.Button2, Qt::LeftButton);
            QCOMPARE(c.Label4->text(), QString("Label4"));
        }
        QCOMPARE(networksFreed, 0);
    }

    void trainAddAndErrors()
    {
        networksFreed = 0;
        {
            TTovrimF window;
            Show(window);
            const WindowControls c(window);
            QTest::mouseClick(c.Button1, Qt::LeftButton);
            QCOMPARE(c.Label1->text().size(), 9);
            QVERIFY(c.Label1->text().startsWith("0."));
            QCOMPARE(c.Label1->x(), 376);
            QVERIFY(c.Label1->width() > 72);  // 9 characters grow to the right

            // The diagram: 600 x 400 shown at 469 x 313 from the top-left corner.
            QVERIFY(c.Image1->Proportional() && c.Image1->Stretch());
            QCOMPARE(c.Image1->Picture().size(), QSize(600, 400));
            QCOMPARE(c.Image1->DestRect(), QRect(0, 0, 469, 313));
            const QImage shown = c.Image1->grab().toImage();
            QCOMPARE(shown.pixelColor(5, 5), QColor(Qt::white));
            QCOMPARE(shown.pixelColor(460, 305), QColor(Qt::white));
            QCOMPARE(shown.pixelColor(500, 100), window.palette().color(QPalette::Button));
            QCOMPARE(shown.pixelColor(536, 312), window.palette().color(QPalette::Button));

            c.SpinEdit1->SetText("3");
            c.SpinEdit2->SetText("4");
            QTest::mouseClick(c.Button2, Qt::LeftButton);
            bool whole = false;
            const int answer = c.Label4->text().toInt(&whole);
            QVERIFY2(whole && answer >= 0 && answer <= 20, qPrintable(c.Label4->text()));

            // An empty box: the error box, and the window goes on as before.
            c.SpinEdit1->SetText("");
            const Box box = CloseModalBox([&] { QTest::mouseClick(c.Button2, Qt::LeftButton); });
            QCOMPARE(box.text, QString("'' は浮動小数点数ではありません."));
            QCOMPARE(box.title, QApplication::applicationName());
            QVERIFY(box.errorIcon && box.onlyOk && box.modal);
            QCOMPARE(c.Label4->text(), QString::number(answer));
            c.SpinEdit1->SetText("3");
            QTest::mouseClick(c.Button2, Qt::LeftButton);
            QCOMPARE(c.Label4->text(), QString::number(answer));
            QCOMPARE(networksFreed, 0);
        }
        QCOMPARE(networksFreed, 1);
    }

    void numberBoxes()
    {
        TTovrimF window;
        Show(window);
        const WindowControls c(window);
        TSpinEdit* box = c.SpinEdit1;
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(box->Text(), QString("-1"));
        box->SetText("10");
        QTest::keyClick(box, Qt::Key_Up);
        QCOMPARE(box->Text(), QString("11"));
        box->stepBy(-1);
        QCOMPARE(box->Text(), QString("10"));

        // Typing keeps digits, signs and the separator only.
        box->SetText({});
        QTest::keyClicks(box, "2a.b5x");
        QCOMPARE(box->Text(), QString("2.5"));
        // Pasted text is taken as it is.
        QApplication::clipboard()->setText("abc");
        box->SetText({});
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->Text(), QString("abc"));

        // Leaving the box leaves its text alone.
        for (const char* text : {"-7", "12345", "2.5", ""}) {
            box->setFocus();
            box->SetText(text);
            c.Button1->setFocus();
            QCOMPARE(box->Text(), QString(text));
        }
    }

    // The window as assistive technology reaches it (a screen reader, a test robot): every control
    // has a name; a number box's accessible value is its number, within the range that it keeps
    // to, and a value set there is the box's text, which 加算 adds.
    void throughAccessibility()
    {
        TTovrimF window;
        Show(window);
        const WindowControls c(window);
        QAccessibleInterface* const all = QAccessible::queryAccessibleInterface(&window);
        QVERIFY(all);
        QCOMPARE(all->childCount(), 10);
        for (int i = 0; i < all->childCount(); ++i)
            QVERIFY2(!all->child(i)->text(QAccessible::Name).isEmpty(), qPrintable(all->child(i)->object()->objectName()));

        QTest::mouseClick(c.Button1, Qt::LeftButton);
        const struct {
            TSpinEdit* box;
            QString name;
            int value;
        } boxes[] = {{c.SpinEdit1, "足される数", 3}, {c.SpinEdit2, "足す数", 4}};
        for (const auto& b : boxes) {
            QAccessibleInterface* box = QAccessible::queryAccessibleInterface(b.box);
            QCOMPARE(box->text(QAccessible::Name), b.name);
            QAccessibleValueInterface* value = box->valueInterface();
            QVERIFY(value);
            QCOMPARE(value->minimumValue().toInt(), std::numeric_limits<int>::min());
            QCOMPARE(value->maximumValue().toInt(), std::numeric_limits<int>::max());
            b.box->SetText("12");
            QCOMPARE(value->currentValue().toInt(), 12);
            value->setCurrentValue(b.value);
            QCOMPARE(b.box->Text(), QString::number(b.value));
            QCOMPARE(value->currentValue().toInt(), b.value);
        }
        QTest::mouseClick(c.Button2, Qt::LeftButton);
        QCOMPARE(c.Label4->text(), QString("7"));

        // A box with bounds keeps to them, and says so.
        TSpinEdit bounded;
        bounded.SetMinValue(-5);
        bounded.SetMaxValue(5);
        QAccessibleValueInterface* value = QAccessible::queryAccessibleInterface(&bounded)->valueInterface();
        QCOMPARE(value->minimumValue().toInt(), -5);
        QCOMPARE(value->maximumValue().toInt(), 5);
        value->setCurrentValue(9);
        QCOMPARE(bounded.Text(), QString("5"));
    }

    void spaceAndEnterClickAFocusedButton()
    {
        TTovrimF window;
        Show(window);
        QPushButton* button = WindowControls(window).Button2;
        QSignalSpy clicked(button, &QPushButton::clicked);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
        QTest::keyClick(button, Qt::Key_Return);
        QTest::keyClick(button, Qt::Key_Enter);
        QCOMPARE(clicked.count(), 3);
    }
};

QTEST_MAIN(TovrimFTest)
#include "TovrimFTest.moc"
