/*
 * Paints the legend of the network's diagram into a white strip added below a diagram that is wide
 * enough for it. The strip has two columns. The left holds two 3-pixel line samples and a 6-pixel
 * one, and the right holds two filled circles, each followed by its words. DiagramLegendSamples
 * supplies the sample centres that DiagramWithLegend draws at. Each helper sets its own pen and
 * brush before drawing, so the order of the calls does not change the result.
 */
#include "DiagramLegend.h"

#include "PictureFonts.h"
#include "Translation.h"

#include <QPainter>

namespace {

// The diagram's own colours.
const QColor StrongLine(0, 0, 0), OtherLine(255, 0, 0), Neuron(0, 0, 255), Bias(255, 153, 0);

// Two columns of samples, each followed by its words: lines, then circles.
constexpr int Margin = 12, Sample = 40, SecondColumn = 330, Radius = 8, Row = 26;

// The words are centred vertically on y, in a box Row (26) pixels high that runs from x to right.
void Words(QPainter& painter, int x, int y, int right, const QString& words)
{
    painter.setPen(Qt::black);
    painter.drawText(QRect(x, y - Row / 2, right - x, Row), Qt::AlignLeft | Qt::AlignVCenter, words);
}

// The flat cap makes the line end exactly Sample / 2 (20) pixels either side of the centre. For a
// centre at x 32, the line runs from 12 to 52 and the words start at 60.
void LineSample(QPainter& painter, QPoint centre, const QColor& colour, int width, int right, const QString& words)
{
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(centre.x() - Sample / 2, centre.y(), centre.x() + Sample / 2, centre.y());
    Words(painter, centre.x() + Sample / 2 + 8, centre.y(), right, words);
}

void CircleSample(QPainter& painter, QPoint centre, const QColor& colour, int right, const QString& words)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(centre, Radius, Radius);
    painter.setBrush(Qt::NoBrush);
    Words(painter, centre.x() + Radius + 8, centre.y(), right, words);
}

} // namespace

TDiagramLegendSamples DiagramLegendSamples(int top)
{
    // The rows lie at top + 20, top + 46 and top + 72, which leaves 24 of the strip's 96 pixels
    // below the last row. Line samples are centred at x 32 (12 + 20) and circles at x 338 (330 +
    // 8).
    const int first = top + 20, line = Margin + Sample / 2, circle = SecondColumn + Radius;
    return {{line, first}, {line, first + Row}, {circle, first}, {circle, first + Row}, {line, first + 2 * Row}};
}

QImage DiagramWithLegend(const QImage& diagram)
{
    // A narrower diagram comes back unchanged, with no strip.
    if (diagram.width() < DiagramLegendWidth) return diagram;
    QImage picture(diagram.width(), diagram.height() + DiagramLegendHeight, diagram.format());
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawImage(0, 0, diagram);
    const int top = diagram.height();
    // A grey rule on the strip's first row marks where the diagram ends.
    painter.setPen(QPen(Qt::gray, 1));
    painter.drawLine(0, top, picture.width(), top);
    painter.setFont(PixelFont(painter, 14));
    const TDiagramLegendSamples at = DiagramLegendSamples(top);
    const int right = DiagramLegendWidth - Margin;
    // The first column's words stop at x 320, ten pixels before the second column starts.
    LineSample(painter, at.strongLine, StrongLine, 3, SecondColumn - 10, Tr("DiagramLegend", "weight 1 or more"));
    LineSample(painter, at.otherLine, OtherLine, 3, SecondColumn - 10, Tr("DiagramLegend", "weight below 1"));
    CircleSample(painter, at.neuron, Neuron, right, Tr("DiagramLegend", "neuron"));
    CircleSample(painter, at.bias, Bias, right, Tr("DiagramLegend", "bias neuron (always 1)"));
    // This last sample is alone on its row, so its words may run to the strip's right margin at
    // 808.
    LineSample(painter, at.wideLine, StrongLine, 6, right,
               Tr("DiagramLegend", "a line's width: its weight's whole part in pixels, at least 1 (3.7 and -3.7: 3)"));
    return picture;
}
