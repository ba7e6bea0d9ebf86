#pragma once
// Shows the picture it holds. With Proportional and Stretch both on, the whole picture is
// scaled to the largest size that fits, its ratio kept, from the top-left corner; the rest
// shows the window's background. Holds only drawing state.

#include <QImage>
#include <QWidget>

class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr) : QWidget(parent) {}

    const QImage& Picture() const { return FPicture; }
    // Shows picture from the next repaint on, once the running command has returned.
    void SetPicture(const QImage& picture);
    bool Proportional() const { return FProportional; }
    void SetProportional(bool on);
    bool Stretch() const { return FStretch; }
    void SetStretch(bool on);

    // Where the picture lands in the control.
    QRect DestRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage FPicture;
    bool FProportional = false;
    bool FStretch = false;
};
