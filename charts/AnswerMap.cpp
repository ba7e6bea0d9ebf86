/*
 * Paints a task's answers as a coloured grid. Each sample's raw answer minus the right one picks a
 * shade from blue through white to red, clamped at ±1. The rounded answer is written in each cell,
 * and cells whose answer is wrong get a thick outline. A legend bar beside the grid maps the
 * shades to offsets. AnswerMapCell gives the same cell geometry that the painting uses, so outside
 * code can find a cell.
 */
#include "AnswerMap.h"

#include "PictureFonts.h"
#include "Translation.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int GridSide = 550;     // pixels across the whole grid
constexpr QPoint Grid(90, 110);   // top left corner of the grid
constexpr double Saturation = 1;  // the scale's ends: answers this far off or further
const QColor Below(33, 102, 172), Middle(247, 247, 247), Above(178, 24, 43);

// Interpolates each channel in a straight line: t = 0 gives from, t = 1 gives to, and 0.5 lands
// halfway.
QColor Mix(const QColor& from, const QColor& to, double t)
{
    return QColor::fromRgbF(static_cast<float>(from.redF() + (to.redF() - from.redF()) * t),
                            static_cast<float>(from.greenF() + (to.greenF() - from.greenF()) * t),
                            static_cast<float>(from.blueF() + (to.blueF() - from.blueF()) * t));
}

// Blue below, white on, red above the right sum.
QColor Shade(double offset)
{
    // A NaN output cannot be placed on the scale, so it gets neutral gray.
    if (std::isnan(offset)) return Qt::gray;
    // An offset of −0.25 gives t = −0.25, a quarter of the way from white to blue; an offset of 3
    // clamps to full red.
    const double t = std::clamp(offset / Saturation, -1.0, 1.0);
    return t < 0 ? Mix(Middle, Below, -t) : Mix(Middle, Above, t);
}

int Cell(const TTask& task)
{
    // Integer division: 550 / 11 = 50 pixels per cell for the 11 × 11 sums; a side that does not
    // divide 550 leaves a few unused pixels.
    return GridSide / task.Side();
}

void Legend(QPainter& painter, const TTask& task)
{
    // Sits 60 pixels right of the grid (x = 700), inset 50 pixels at the top and 100 pixels
    // shorter than the grid.
    const QRect bar(Grid.x() + GridSide + 60, Grid.y() + 50, 26, GridSide - 100);
    // Runs from the bottom up, so blue (below) sits at the bottom and red (above) at the top.
    QLinearGradient gradient(bar.bottomLeft(), bar.topLeft());
    gradient.setColorAt(0, Below);
    gradient.setColorAt(0.5, Middle);
    gradient.setColorAt(1, Above);
    painter.fillRect(bar, gradient);
    painter.setPen(Qt::black);
    painter.drawRect(bar);
    painter.setFont(PixelFont(painter, 13));
    // Ticks every half: beyond ±0.5 the rounded answer is wrong.
    for (int tick = -2; tick <= 2; ++tick) {
        // Five evenly spaced ticks: tick −2 at the bottom, 0 in the middle and +2 at the top,
        // labelled −1, −0.5, 0, +0.5 and +1.
        const int y = bar.bottom() - (tick + 2) * bar.height() / 4;
        painter.drawLine(bar.right(), y, bar.right() + 5, y);
        const QString label = (tick > 0 ? QStringLiteral("+") : QString()) + QString::number(tick * Saturation / 2);
        painter.drawText(QRect(bar.right() + 8, y - 10, 40, 20), Qt::AlignLeft | Qt::AlignVCenter, label);
    }
    painter.drawText(QRect(bar.left() - 40, bar.top() - 45, 120, 40), Qt::AlignCenter,
                     Tr("AnswerMap", "%1 × output\n− (a %2 b)")
                         .arg(QString::number(task.OutputScale()), QString::fromStdString(task.Symbol())));
    painter.drawText(QRect(bar.left() - 40, bar.bottom() + 8, 120, 40), Qt::AlignHCenter | Qt::AlignTop,
                     Tr("AnswerMap", "outlined:\nwrong answer"));
}

} // namespace

QRect AnswerMapCell(const TTask& task, int a, int b)
{
    const int cell = Cell(task);
    // b picks the column and a the row, so a runs down and b runs across, matching the axis
    // labels.
    return QRect(Grid.x() + b * cell, Grid.y() + a * cell, cell, cell);
}

void PaintAnswerMap(QPainter& painter, const TTask& task, std::span<const float> outputs, const QString& title)
{
    const int cell = Cell(task);
    painter.setPen(Qt::black);
    painter.setFont(PixelFont(painter, 18, true));
    painter.drawText(QRect(0, 10, AnswerMapSize.width(), 30), Qt::AlignCenter, title);

    // Labels: b across the top, a down the left.
    painter.setFont(PixelFont(painter, 15, true));
    painter.drawText(QRect(Grid.x(), Grid.y() - 60, GridSide, 24), Qt::AlignCenter, QStringLiteral("b"));
    painter.drawText(QRect(Grid.x() - 80, Grid.y(), 24, GridSide), Qt::AlignCenter, QStringLiteral("a"));
    painter.setFont(PixelFont(painter, 14));
    for (int k = 0; k < task.Side(); ++k) {
        painter.drawText(QRect(Grid.x() + k * cell, Grid.y() - 30, cell, 26), Qt::AlignCenter, QString::number(k));
        painter.drawText(QRect(Grid.x() - 50, Grid.y() + k * cell, 44, cell), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(k));
    }

    // Walks the outputs in sample order; there must be no more outputs than the task has samples.
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        const TSample& s = task.Samples()[k];
        const QRect box = AnswerMapCell(task, s.a, s.b);
        const int right = task.Expected(s.a, s.b);
        // For 3 + 4 a raw answer of 7.3 gives an offset of 0.3, so the cell is shaded 30 % of the
        // way from white to red.
        const double offset = static_cast<double>(task.RawAnswer(outputs[k])) - right;
        const QColor shade = Shade(offset);
        painter.fillRect(box, shade);
        painter.setPen(QColor(200, 200, 200));
        painter.drawRect(box);
        // Light text on dark shades and dark text on light ones keeps the number readable at both
        // ends of the scale.
        painter.setPen(shade.lightnessF() < 0.5 ? Qt::white : Qt::black);
        painter.setFont(PixelFont(painter, 16));
        painter.drawText(box, Qt::AlignCenter, task.AnswerText(outputs[k]));
        // The outline compares the rounded answer, so a cell shaded only slightly off can still be
        // outlined when its rounding lands on another number.
        if (task.Answer(outputs[k]) != right) {
            painter.setPen(QPen(Qt::black, 3));
            painter.drawRect(box.adjusted(2, 2, -2, -2));
        }
    }
    Legend(painter, task);
}
