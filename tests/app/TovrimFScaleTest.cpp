// The window on a monitor of 144 dots per inch (run with QT_SCALE_FACTOR=1.5): every size,
// the font's included, is 1.5 times the listed one.

#include "TovrimU.h"
#include "WindowControls.h"

#include <QFontInfo>
#include <QtTest>

class TovrimFScaleTest : public QObject {
    Q_OBJECT
private slots:
    void everythingIsOneAndAHalfTimesAsLarge()
    {
        TTovrimF window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const qreal ratio = window.devicePixelRatioF();
        QCOMPARE(ratio, 1.5);
        QVERIFY(qAbs(window.width() * ratio - 1356) <= 1);
        QVERIFY(qAbs(window.height() * ratio - 962) <= 1);
        QCOMPARE(QFontInfo(window.font()).pixelSize() * ratio, 34.5);
        const QImage shot = window.grab().toImage();
        QVERIFY(qAbs(shot.width() - 1356) <= 1 && qAbs(shot.height() - 962) <= 1);
        const QRect button = WindowControls(window).Button1->geometry();
        QCOMPARE(QRectF(button.x() * ratio, button.y() * ratio, button.width() * ratio, button.height() * ratio),
                 QRectF(48, 60, 180, 37.5));
    }
};

QTEST_MAIN(TovrimFScaleTest)
#include "TovrimFScaleTest.moc"
