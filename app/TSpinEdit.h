#pragma once
// A one-line number box with up and down buttons whose text is what the session reads.
// Unlike QSpinBox it never reformats or clamps its text: the buttons and the Up and Down
// keys step the whole-number value, typing is limited to digits, signs and the decimal
// separator, pasted text is taken as it is, and leaving the box leaves the text alone.

#include <QAbstractSpinBox>

class TSpinEdit : public QAbstractSpinBox {
    Q_OBJECT
    Q_PROPERTY(int MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(int MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(int Value READ Value WRITE SetValue)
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
