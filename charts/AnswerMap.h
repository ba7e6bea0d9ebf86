#pragma once
// A task's grid of answers as a picture (11 x 11 sums for the addition): each cell coloured by
// how far the network's raw answer (20 x output) lies from the right one (a + b), on a
// diverging scale with its legend, the rounded answer written in the cell, wrong answers
// outlined, rows (a) and columns (b) labelled with the operands.

#include "Task.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <span>

class QPainter;

inline constexpr QSize AnswerMapSize(800, 700);

// Where the cell of a and b lies in the picture.
QRect AnswerMapCell(const TTask& task, int a, int b);

// outputs: the network's output for each of the task's samples, in their order (TTask::Outputs).
// Paints over the whole of an AnswerMapSize picture. Needs a Qt application.
void PaintAnswerMap(QPainter& painter, const TTask& task, std::span<const float> outputs, const QString& title);
