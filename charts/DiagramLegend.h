#pragma once
// The legend of the network's diagram: what its lines' colours and widths and its circles' colours
// mean. Added in a strip below a diagram that is wide enough for it; a narrower one (the window's
// 600 x 400 picture of the addition's network among them) stays as it is.

#include <QImage>

// A diagram this wide or wider gets the legend.
inline constexpr int DiagramLegendWidth = 820;
// The strip's height.
inline constexpr int DiagramLegendHeight = 96;

// Where the legend's samples' centres lie in a strip whose top is at top: the lines of a weight
// of 1 or more and below 1, the circles of a neuron and a bias neuron, a line 6 pixels wide.
struct TDiagramLegendSamples {
    QPoint strongLine, otherLine, neuron, bias, wideLine;
};
TDiagramLegendSamples DiagramLegendSamples(int top);

// The diagram with its legend below where it is at least DiagramLegendWidth wide; else the
// diagram itself. Needs a Qt application (fonts) for a wide one.
QImage DiagramWithLegend(const QImage& diagram);
