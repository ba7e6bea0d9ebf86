#pragma once
// A one-line number box with up and down buttons whose text is what the session reads.
// Unlike QSpinBox it never reformats or clamps its text: the buttons and the Up and Down
// keys step the whole-number value, typing is limited to digits, signs and the decimal
// separator, pasted text is taken as it is, and leaving the box leaves the text alone.
//
// Assistive technology reads and sets the box through Qt's accessible spin box, which asks for
// the properties value, minimum, maximum and stepSize: the value is the box's whole number (set,
// it becomes the box's text, as the buttons make it), the range the one the box keeps to.

#include <QAbstractSpinBox>

#include <limits>

class TSpinEdit : public QAbstractSpinBox {
    Q_OBJECT
    Q_PROPERTY(int MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(int MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(int Value READ Value WRITE SetValue)
    Q_PROPERTY(int value READ Value WRITE SetValue)
    Q_PROPERTY(int minimum READ Minimum)
    Q_PROPERTY(int maximum READ Maximum)
    Q_PROPERTY(int stepSize READ StepSize)
public:
    explicit TSpinEdit(QWidget* parent = nullptr);

    QString Text() const;
    void SetText(const QString& text);
    int MinValue() const { return FMinValue; }
    void SetMinValue(int value) { FMinValue = value; }
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int value) { FMaxValue = value; }
    // The text as a whole number; MinValue when it is not one.
    int Value() const;
    void SetValue(int value);
    // The whole numbers that the buttons and SetValue keep to: any 32-bit one without limits.
    int Minimum() const { return FMinValue == FMaxValue ? std::numeric_limits<int>::min() : FMinValue; }
    int Maximum() const { return FMinValue == FMaxValue ? std::numeric_limits<int>::max() : FMaxValue; }
    int StepSize() const { return 1; }

    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
    QValidator::State validate(QString&, int&) const override { return QValidator::Acceptable; }
    void fixup(QString&) const override {}
    void keyPressEvent(QKeyEvent* event) override;

private:
    // With equal bounds no limit applies.
    qint64 CheckValue(qint64 value) const;

    int FMinValue = 0;
    int FMaxValue = 0;
};
