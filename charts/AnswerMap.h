#pragma once
// The 11 x 11 table of sums as a picture: each cell coloured by how far the network's raw answer
// (20 x output) lies from a + b, on a diverging scale with its legend, the rounded answer
// written in the cell, wrong answers outlined, rows (a) and columns (b) labelled 0..10.

#include <QRect>
#include <QSize>
#include <QString>

#include <span>

class QPainter;

inline constexpr QSize AnswerMapSize(800, 700);

// Where the cell of a + b lies in the picture.
QRect AnswerMapCell(int a, int b);

// outputs: the network's output for each of the 121 sums, in the order of Samples. Paints over
// the whole of an AnswerMapSize picture. Needs a Qt application.
void PaintAnswerMap(QPainter& painter, std::span<const float, 121> outputs, const QString& title);
