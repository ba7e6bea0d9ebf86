/*
 * Paints a confusion matrix: rows are the desired classes and columns the answered ones. Each cell
 * is shaded by its count's share of its row, from white for none to dark blue for all. Class names
 * label both axes, and the diagonal of correct answers is outlined.
 */
#include "ConfusionMatrix.h"

#include "PictureFonts.h"
#include "Translation.h"

#include <QColor>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int GridSide = 520;   // pixels across the whole grid
constexpr QPoint Grid(220, 130);  // top left corner of the grid
const QColor None(255, 255, 255), All(8, 48, 107);

int Cell(std::size_t classes)
{
    // With no classes, the divisor falls back to 1 instead of zero; four classes give 520 / 4 =
    // 130 pixels per cell.
    return GridSide / static_cast<int>(std::max<std::size_t>(classes, 1));
}

} // namespace

QColor ConfusionMatrixShade(double share)
{
    // Shares outside 0 to 1 are clamped; 0.5 gives the colour halfway between white and dark blue.
    const double t = std::clamp(share, 0.0, 1.0);
    return QColor::fromRgbF(static_cast<float>(None.redF() + (All.redF() - None.redF()) * t),
                            static_cast<float>(None.greenF() + (All.greenF() - None.greenF()) * t),
                            static_cast<float>(None.blueF() + (All.blueF() - None.blueF()) * t));
}

QRect ConfusionMatrixCell(std::size_t classes, std::size_t desired, std::size_t answered)
{
    const int cell = Cell(classes);
    // The desired class picks the row and the answered class picks the column.
    return QRect(Grid.x() + static_cast<int>(answered) * cell, Grid.y() + static_cast<int>(desired) * cell, cell, cell);
}

void PaintConfusionMatrix(QPainter& painter, std::span<const QString> classes, std::span<const std::uint64_t> counts,
                          const QString& title)
{
    const std::size_t k = classes.size();
    const int cell = Cell(k);
    painter.setPen(Qt::black);
    painter.setFont(PixelFont(painter, 18, true));
    painter.drawText(QRect(0, 10, ConfusionMatrixSize.width(), 30), Qt::AlignCenter, title);
    painter.setFont(PixelFont(painter, 15, true));
    painter.drawText(QRect(Grid.x(), Grid.y() - 80, GridSide, 24), Qt::AlignCenter, Tr("ConfusionMatrix", "answer"));
    // Rotates only for the vertical "desired class" label; restore returns the painter to upright
    // for everything after.
    painter.save();
    painter.translate(Grid.x() - 200, Grid.y() + GridSide / 2);
    painter.rotate(-90);
    painter.drawText(QRect(-GridSide / 2, 0, GridSide, 24), Qt::AlignCenter, Tr("ConfusionMatrix", "desired class"));
    painter.restore();
    // Names shortened with an ellipsis where they do not fit.
    painter.setFont(PixelFont(painter, 14));
    const QFontMetrics metrics(painter.font());
    for (std::size_t j = 0; j < k; ++j) {
        // Takes the top row's cell for column j, moves it up one cell and keeps a band near its
        // lower edge, so each column name sits just above its column.
        const QRect across = ConfusionMatrixCell(k, 0, j).translated(0, -cell).adjusted(2, cell - 40, -2, -4);
        painter.drawText(across, Qt::AlignCenter, metrics.elidedText(classes[j], Qt::ElideRight, across.width()));
        const QRect down(Grid.x() - 170, Grid.y() + static_cast<int>(j) * cell, 164, cell);
        painter.drawText(down, Qt::AlignRight | Qt::AlignVCenter, metrics.elidedText(classes[j], Qt::ElideRight, 164));
    }
    for (std::size_t d = 0; d < k; ++d) {
        std::uint64_t row = 0;
        // counts is row-major with k × k entries; a row's total is the number of samples whose
        // desired class is d.
        for (std::size_t a = 0; a < k; ++a) row += counts[d * k + a];
        for (std::size_t a = 0; a < k; ++a) {
            const std::uint64_t n = counts[d * k + a];
            const QRect box = ConfusionMatrixCell(k, d, a);
            const QColor shade =
                ConfusionMatrixShade(row == 0 ? 0.0 : static_cast<double>(n) / static_cast<double>(row));
            painter.fillRect(box, shade);
            painter.setPen(QColor(200, 200, 200));
            painter.drawRect(box);
            painter.setPen(shade.lightnessF() < 0.5 ? Qt::white : Qt::black);
            // The number's size follows the cell: 130-pixel cells give 43, capped at 20; 30
            // classes give 17-pixel cells and 5, raised to 8.
            painter.setFont(PixelFont(painter, std::clamp(cell / 3, 8, 20)));
            painter.drawText(box, Qt::AlignCenter, QString::number(n));
            // Diagonal cells are where the answer matches the desired class.
            if (a == d) {
                painter.setPen(QPen(Qt::black, 3));
                painter.drawRect(box.adjusted(2, 2, -2, -2));
            }
        }
    }
}
