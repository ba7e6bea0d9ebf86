#pragma once
// The learning curve as a chart: epochs on x, errors on a logarithmic axis on the left and,
// where the points have them, right answers of the 121 sums on a second axis on the right.

#include "LearningCurve.h"

#include <QSize>
#include <QString>

#include <vector>

class QPainter;

inline constexpr QSize CurveChartSize(1000, 600);

// Paints the chart over the whole of a CurveChartSize picture. Needs a Qt application.
void PaintCurveChart(QPainter& painter, const std::vector<TCurvePoint>& points, const QString& title);
