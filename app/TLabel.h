#pragma once
// A label that sizes itself to its text and keeps its left edge when the text changes,
// so a longer text grows to the right.

#include <QLabel>

class TLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLabel(QWidget* parent = nullptr) : QLabel(parent) {}

    // Hides QLabel::setText, which is not virtual: the form and the window call this one.
    void setText(const QString& text)
    {
        QLabel::setText(text);
        adjustSize();
    }
};
