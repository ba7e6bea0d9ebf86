/*
 * Draws a training run's error curve and keeps screen-reader text in step with it. Add and
 * MarkBest only store points and set a dirty flag, so the caller can add many points and then call
 * Refresh once to update the accessible description and schedule a repaint. Clear is the exception
 * and repaints at once. paintEvent rebuilds everything from the stored vectors on each paint: a
 * log-scaled vertical axis in whole decades, the epoch axis scaled to the last epoch, both curves,
 * the best-epoch marker and a legend.
 */
#include "ErrorCurve.h"

#include "Translation.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

TErrorCurve::TErrorCurve(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(240, 160);
    setAccessibleName(Tr("ErrorCurve", "Error curve"));
}

// Empties the three parallel vectors together so they keep the same length, which paintEvent
// relies on when it indexes them by one counter. It repaints right away because no later Add is
// sure to follow.
void TErrorCurve::Clear()
{
    FEpochs.clear();
    FErrors.clear();
    FValidation.clear();
    FBest.reset();
    FDirty = true;
    Refresh();
}

// One entry goes into each of the three parallel vectors, with no validation error when the run
// has none. Nothing is drawn until Refresh is called.
void TErrorCurve::Add(std::uint64_t epoch, float error, std::optional<float> validation)
{
    FEpochs.push_back(epoch);
    FErrors.push_back(error);
    FValidation.push_back(validation);
    FDirty = true;
}

void TErrorCurve::MarkBest(std::optional<std::uint64_t> epoch)
{
    // Marking the same epoch again does not set the dirty flag, so a report that repeats the best
    // epoch causes no repaint.
    if (FBest == epoch) return;
    FBest = epoch;
    FDirty = true;
}

void TErrorCurve::Refresh()
{
    // The flag is cleared before the update, so a second Refresh with no new points in between
    // does nothing.
    if (!FDirty) return;
    FDirty = false;
    if (!FEpochs.empty()) {
        QString description = Tr("ErrorCurve", "epoch %1: training error %2").arg(QString::number(FEpochs.back()), QString::number(FErrors.back()));
        if (FValidation.back())
            description += Tr("ErrorCurve", ", validation error %1").arg(QString::number(*FValidation.back()));
        setAccessibleDescription(description);
    } else {
        setAccessibleDescription({});
    }
    update();
}

void TErrorCurve::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().base());
    const QRectF plot = QRectF(rect()).adjusted(56, 12, -12, -28);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(plot);
    if (FEpochs.empty()) return;

    // The log axis spans the finite, positive errors shown, in whole decades.
    double low = 0, high = 0;
    bool any = false;
    // Only finite, positive errors can go on a log axis. A point with an error of zero or infinity
    // is left out of the range here and skipped by curve below.
    const auto take = [&](double e) {
        if (!std::isfinite(e) || e <= 0) return;
        low = any ? std::min(low, e) : e;
        high = any ? std::max(high, e) : e;
        any = true;
    };
    for (std::size_t i = 0; i < FEpochs.size(); ++i) {
        take(FErrors[i]);
        if (FValidation[i]) take(*FValidation[i]);
    }
    if (!any) return;
    // For errors from 0.003 to 0.5, top is ceil(-0.30) = 0 and bottom is floor(-2.52) = -3, giving
    // labels 1e-3 to 1e0. If every error is 0.1, both logs are -1, and the min forces bottom to
    // -2. This keeps top - bottom at least 1, so y never divides by zero.
    const double top = std::ceil(std::log10(high)), bottom = std::min(std::floor(std::log10(low)), top - 1);
    // The epoch axis ends at the last epoch added. The value is raised to 1 so a single point at
    // epoch 0 does not divide by zero.
    const double last = static_cast<double>(std::max<std::uint64_t>(FEpochs.back(), 1));
    const auto x = [&](std::uint64_t epoch) { return plot.left() + plot.width() * static_cast<double>(epoch) / last; };
    const auto y = [&](float e) { return plot.top() + plot.height() * (top - std::log10(e)) / (top - bottom); };

    painter.setPen(palette().color(QPalette::Text));
    for (double decade = bottom; decade <= top; ++decade) {
        const double at = plot.top() + plot.height() * (top - decade) / (top - bottom);
        painter.drawText(QRectF(0, at - 8, plot.left() - 4, 16), Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("1e%1").arg(static_cast<int>(decade)));
    }
    painter.drawText(QRectF(plot.left(), plot.bottom() + 4, plot.width(), 20), Qt::AlignRight,
                     Tr("ErrorCurve", "epoch %1").arg(QString::number(FEpochs.back())));

    const auto curve = [&](const QColor& colour, auto value) {
        QPainterPath path;
        bool started = false;
        for (std::size_t i = 0; i < FEpochs.size(); ++i) {
            const std::optional<float> e = value(i);
            // Gaps such as epochs without a validation error are skipped rather than breaking the
            // path. The first usable point starts the path with moveTo.
            if (!e || !std::isfinite(*e) || *e <= 0) continue;
            const QPointF point(x(FEpochs[i]), y(*e));
            if (started) path.lineTo(point);
            else path.moveTo(point);
            started = true;
        }
        painter.setPen(QPen(colour, 2));
        painter.drawPath(path);
    };
    // The legend at the end uses the same two pen colours as these curves.
    curve(QColor(0x1f, 0x77, 0xb4), [&](std::size_t i) { return std::optional<float>(FErrors[i]); });
    curve(QColor(0xff, 0x7f, 0x0e), [&](std::size_t i) { return FValidation[i]; });
    if (FBest) {
        painter.setPen(QPen(QColor(0x2c, 0xa0, 0x2c), 1, Qt::DashLine));
        painter.drawLine(QPointF(x(*FBest), plot.top()), QPointF(x(*FBest), plot.bottom()));
        // Beside the line, on the side with room.
        const QString best = Tr("ErrorCurve", "best");
        const double width = painter.fontMetrics().horizontalAdvance(best);
        const double at = x(*FBest) + 4 + width < plot.right() ? x(*FBest) + 4 : x(*FBest) - 4 - width;
        painter.drawText(QPointF(at, plot.top() + 14), best);
    }
    painter.setPen(QColor(0x1f, 0x77, 0xb4));
    painter.drawText(QPointF(plot.left() + 8, plot.bottom() - 24), Tr("ErrorCurve", "training"));
    painter.setPen(QColor(0xff, 0x7f, 0x0e));
    painter.drawText(QPointF(plot.left() + 8, plot.bottom() - 8), Tr("ErrorCurve", "validation"));
}
