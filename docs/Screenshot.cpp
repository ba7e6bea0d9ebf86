// Makes the README's picture: the window after one press of 学習 and the addition 3 + 4,
// drawn by the window itself on the offscreen platform.
//   Screenshot OUT.png
// Prints how long the press took. Fails unless the window shows 7.

#include "TovrimU.h"
#include "WindowControls.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>

// The window starts its network from the library's random weights. Seeding the C generator
// right before they are drawn (through the linker's --wrap) gives the same picture every time.
extern "C" {
struct fann;
void __real_fann_randomize_weights(struct fann* ann, float min_weight, float max_weight);
void __wrap_fann_randomize_weights(struct fann* ann, float min_weight, float max_weight)
{
    std::srand(1);
    __real_fann_randomize_weights(ann, min_weight, max_weight);
}
}

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fputs("usage: Screenshot OUT.png\n", stderr);
        return 2;
    }
    // The same picture whatever display the caller has.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TTovrimF window;
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();

    const WindowControls c(window);
    if (!c.AllFound()) {
        std::fputs("Screenshot: the window lacks a control it should have\n", stderr);
        return 1;
    }
    QElapsedTimer press;
    press.start();
    c.Button1->click();
    const qint64 milliseconds = press.elapsed();
    c.SpinEdit1->SetValue(3);
    c.SpinEdit2->SetValue(4);
    c.Button2->click();
    QApplication::processEvents();

    if (c.Label4->text() != QStringLiteral("7")) {
        std::fprintf(stderr, "Screenshot: the window answered %s, not 7\n", qPrintable(c.Label4->text()));
        return 1;
    }
    if (!window.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "Screenshot: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: error %s, 3 + 4 = %s, the press took %lld ms\n", argv[1], qPrintable(c.Label1->text()),
                qPrintable(c.Label4->text()), static_cast<long long>(milliseconds));
    return 0;
}
