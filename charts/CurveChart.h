#pragma once
// The learning curve as a chart: epochs on x, errors on a logarithmic axis on the left and,
// where the points have a task's checks, its right answers on a second axis on the right.

#include "CurvePoints.h"
#include "Task.h"

#include <QSize>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

class QPainter;

inline constexpr QSize CurveChartSize(1000, 600);

// Paints the chart over the whole of a CurveChartSize picture. With the task whose checks the
// points carry, also its error and right answers; axis tells what x counts; scaled: the errors are
// of a network that learns in scaled units, which the error axis says. Needs a Qt application.
void PaintCurveChart(QPainter& painter, const std::vector<TCurvePoint>& points, const QString& title,
                     const TTask* task = nullptr, TCurveAxis axis = TCurveAxis::Epochs, bool scaled = false);

// How many decades the error axis of several curves spans at most.
inline constexpr int CurvesChartDecades = 6;

// The error axis of several curves: from the decade above the highest starting or final error
// (or mark) down to the decade below the lowest final error (or mark), CurvesChartDecades at
// most, so that
// one curve that ends far below the others does not squash them (it runs out at the bottom).
std::pair<double, double> CurvesErrorRange(const std::vector<TNamedCurve>& curves);

// Paints every curve over one epoch axis and one logarithmic error axis, a series each, each in
// its colour, dash pattern, width and shade; curves of one name are one family, named once in the
// legend. Their marks as dots (the test error) and triangles (the best validation error) in their
// colour; the star, where given, in its curve's colour and first in the legend. Needs a Qt
// application.
void PaintCurvesChart(QPainter& painter, const std::vector<TNamedCurve>& curves, const QString& title,
                      const std::optional<TCurveStar>& star = std::nullopt);
