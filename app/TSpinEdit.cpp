/*
 * Keeps the number only as the line edit's text. Value parses that text, and SetValue writes a
 * clamped number back. stepBy goes through both, and keyPressEvent filters typed characters. The
 * box starts at "0".
 */
#include "TSpinEdit.h"

#include "NumberTexts.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

TSpinEdit::TSpinEdit(QWidget* parent) : QAbstractSpinBox(parent)
{
    SetValue(0);
}

QString TSpinEdit::Text() const
{
    return lineEdit()->text();
}

void TSpinEdit::SetText(const QString& text)
{
    lineEdit()->setText(text);
}

int TSpinEdit::Value() const
{
    bool ok = false;
    const int value = Text().trimmed().toInt(&ok);
    // Text such as "" or "1.5" fails toInt and reads as FMinValue.
    return ok ? value : FMinValue;
}

void TSpinEdit::SetValue(int value)
{
    SetText(QString::number(CheckValue(value)));
}

qint64 TSpinEdit::CheckValue(qint64 value) const
{
    if (FMaxValue == FMinValue) return value;
    return std::clamp<qint64>(value, FMinValue, FMaxValue);
}

void TSpinEdit::stepBy(int steps)
{
    // Widened to 64 bits so Value() + steps cannot overflow. Without limits, 2147483647 + 1 gives
    // 2147483648, which the casts turn into -2147483648.
    const qint64 next = CheckValue(qint64{Value()} + steps);
    // The value is a 32-bit integer: stepping past its end wraps around.
    SetValue(static_cast<int>(static_cast<quint32>(next)));
    // Selecting the new text makes the next typed key replace it.
    selectAll();
}

void TSpinEdit::keyPressEvent(QKeyEvent* event)
{
    // Printable keys other than these are dropped; shortcuts (Ctrl+V) and editing keys pass.
    const QString text = event->text();
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Text of several characters, such as from an input method, and non-printing keys are not
    // filtered.
    if (!shortcut && text.size() == 1 && text.front().isPrint()) {
        const QChar c = text.front();
        const bool allowed = (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' ||
                             c == FormatSettings.DecimalSeparator;
        if (!allowed) {
            event->accept();
            return;
        }
    }
    QAbstractSpinBox::keyPressEvent(event);
}
