#pragma once
// A classification's confusion matrix as a picture: a row per desired class, a column per
// answered class, each cell shaded by the share of its row's samples that it holds (white none,
// dark blue all), its count written in it, the right answers' cells (the diagonal) outlined, the
// classes named down the left and across the top.

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <span>

class QPainter;

inline constexpr QSize ConfusionMatrixSize(800, 700);

// Where the cell of a desired and an answered class lies, for the given number of classes.
QRect ConfusionMatrixCell(std::size_t classes, std::size_t desired, std::size_t answered);

// The share of a row at which a cell is coloured.
QColor ConfusionMatrixShade(double share);

// counts: classes.size() rows of classes.size() counts, a row per desired class. Paints over the
// whole of a ConfusionMatrixSize picture. Needs a Qt application.
void PaintConfusionMatrix(QPainter& painter, std::span<const QString> classes, std::span<const std::uint64_t> counts,
                          const QString& title);
