#include "CurveChart.h"

#include "Translation.h"

#include <QChart>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPainter>
#include <QPen>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The powers of ten around the positive values; a log axis shows nothing else.
std::pair<double, double> DecadesAround(const std::vector<QLineSeries*>& series)
{
    double low = std::numeric_limits<double>::infinity(), high = 0;
    for (const QLineSeries* s : series)
        for (const QPointF& p : s->points()) {
            low = std::min(low, p.y());
            high = std::max(high, p.y());
        }
    if (!(high > 0)) return {1e-4, 1};
    return {std::pow(10.0, std::floor(std::log10(low))), std::pow(10.0, std::ceil(std::log10(high)))};
}

// Which error of a point a series shows.
enum class TError { Training, Task, Validation };

double ErrorOf(const TCurvePoint& p, TError error)
{
    switch (error) {
    case TError::Task: return p.task->mse;
    case TError::Validation: return p.validationMse ? *p.validationMse : std::nan("");
    case TError::Training: break;
    }
    return p.mse;
}

QLineSeries* ErrorSeries(const std::vector<TCurvePoint>& points, const QString& name, TError error)
{
    auto* series = new QLineSeries;
    series->setName(name);
    for (const TCurvePoint& p : points) {
        const double value = ErrorOf(p, error);
        // Zero, not a number or infinite: no place on a logarithmic axis.
        if (value > 0 && std::isfinite(value)) series->append(static_cast<double>(p.epoch), value);
    }
    return series;
}

// A vertical line at x over the error axis's range, dashed in colour, named in the legend.
QLineSeries* Marker(double x, double low, double high, const QString& name, const QColor& colour)
{
    auto* marker = new QLineSeries;
    marker->setName(name);
    marker->setPen(QPen(colour, 2, Qt::DashLine));
    marker->append(x, low);
    marker->append(x, high);
    return marker;
}

// A chart of CurveChartSize in scene, which owns it and everything the chart holds.
QChart* NewChart(QGraphicsScene& scene, const QString& title, Qt::Alignment legend)
{
    auto* chart = new QChart;
    scene.addItem(chart);
    chart->setTitle(title);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(legend);
    chart->setGeometry(QRectF(QPointF(0, 0), CurveChartSize));
    return chart;
}

// The epochs (0..last) at the bottom and the error on a logarithmic axis at the left.
struct TErrorAxes {
    QValueAxis* epochs;
    QLogValueAxis* errors;
};

TErrorAxes AddErrorAxes(QChart* chart, const QString& epochTitle, double last)
{
    auto* epochs = new QValueAxis;
    epochs->setTitleText(epochTitle);
    epochs->setLabelFormat(QStringLiteral("%i"));
    epochs->setRange(0, last);
    epochs->applyNiceNumbers();
    chart->addAxis(epochs, Qt::AlignBottom);
    auto* errors = new QLogValueAxis;
    errors->setTitleText(Tr("CurveChart", "mean squared error (log)"));
    errors->setLabelFormat(QStringLiteral("%.0e"));
    errors->setMinorTickCount(-1);
    chart->addAxis(errors, Qt::AlignLeft);
    return {epochs, errors};
}

void AddSeries(QChart* chart, const TErrorAxes& axes, const std::vector<QLineSeries*>& series)
{
    for (QLineSeries* s : series) {
        chart->addSeries(s);
        s->attachAxis(axes.epochs);
        s->attachAxis(axes.errors);
    }
}

void Render(QGraphicsScene& scene, QPainter& painter)
{
    scene.setSceneRect(QRectF(QPointF(0, 0), CurveChartSize));
    // The chart lays out its axes and legend on posted events: they must run before painting.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    scene.render(&painter, QRectF(QPointF(0, 0), CurveChartSize), scene.sceneRect());
}

} // namespace

void PaintCurveChart(QPainter& painter, const std::vector<TCurvePoint>& points, const QString& title,
                     const TTask* task, TCurveAxis axis)
{
    const bool cascade = axis == TCurveAxis::Neurons;
    const bool checked = task && !points.empty() && points.front().task;
    QGraphicsScene scene;
    QChart* chart = NewChart(scene, title, Qt::AlignBottom);

    const TErrorAxes axes =
        AddErrorAxes(chart, cascade ? Tr("CurveChart", "hidden neurons added") : Tr("CurveChart", "epoch"),
                     points.empty() ? 1 : std::max<double>(1, static_cast<double>(points.back().epoch)));

    std::vector<QLineSeries*> errorSeries;
    if (checked) {
        errorSeries.push_back(
            ErrorSeries(points, Tr("CurveChart", "error since creation (as the window shows it)"), TError::Training));
        errorSeries.push_back(ErrorSeries(
            points, Tr("CurveChart", "error over %1 now").arg(task->SamplesDescription()), TError::Task));
    } else {
        errorSeries.push_back(ErrorSeries(points,
                                          cascade ? Tr("CurveChart", "error after the outputs' training")
                                                  : Tr("CurveChart", "error of the epoch"),
                                          TError::Training));
    }
    const bool validated = !points.empty() && points.front().validationMse.has_value();
    if (validated) errorSeries.push_back(ErrorSeries(points, Tr("CurveChart", "validation error"), TError::Validation));
    const auto [low, high] = DecadesAround(errorSeries);
    axes.errors->setRange(low, high);
    // A training that diverged: a red line where the error was first seen not to be finite.
    const auto diverged = std::find_if(points.begin(), points.end(), [&](const TCurvePoint& p) {
        return !std::isfinite(p.mse) || (checked && !std::isfinite(p.task->mse));
    });
    if (diverged != points.end())
        errorSeries.push_back(Marker(
            static_cast<double>(diverged->epoch), low, high,
            (cascade ? Tr("CurveChart", "diverged with %1 neurons added") : Tr("CurveChart", "diverged by epoch %1"))
                .arg(QString::number(diverged->epoch)),
            Qt::red));
    // The network kept as the best by the validation error: a green line at its report.
    const auto best = std::find_if(points.begin(), points.end(), [](const TCurvePoint& p) { return p.best; });
    if (best != points.end())
        errorSeries.push_back(Marker(
            static_cast<double>(best->epoch), low, high,
            (cascade ? Tr("CurveChart", "best with %1 neurons added") : Tr("CurveChart", "best at epoch %1"))
                .arg(QString::number(best->epoch)),
            Qt::darkGreen));
    AddSeries(chart, axes, errorSeries);

    if (checked) {
        const auto count = static_cast<int>(task->Samples().size());
        auto* rightAxis = new QValueAxis;
        rightAxis->setTitleText(Tr("CurveChart", "right answers of %1").arg(QString::number(count)));
        rightAxis->setRange(0, count);
        // A tick for each row of the task's grid.
        rightAxis->setTickCount(task->Side() + 1);
        rightAxis->setLabelFormat(QStringLiteral("%i"));
        chart->addAxis(rightAxis, Qt::AlignRight);
        auto* right = new QLineSeries;
        right->setName(Tr("CurveChart", "right answers"));
        for (const TCurvePoint& p : points) right->append(static_cast<double>(p.epoch), p.task->right);
        chart->addSeries(right);
        right->attachAxis(axes.epochs);
        right->attachAxis(rightAxis);
    }

    Render(scene, painter);
}

void PaintCurvesChart(QPainter& painter, const std::vector<TNamedCurve>& curves, const QString& title)
{
    QGraphicsScene scene;
    QChart* chart = NewChart(scene, title, Qt::AlignRight);

    std::vector<QLineSeries*> series;
    double last = 1;
    for (const TNamedCurve& curve : curves) {
        series.push_back(ErrorSeries(curve.points, curve.name, TError::Training));
        // A hue of its own for every curve: the theme's few colours would repeat.
        const int i = static_cast<int>(series.size()) - 1;
        series.back()->setPen(QPen(QColor::fromHsv(360 * i / static_cast<int>(curves.size()), 220, 200), 2));
        if (!curve.points.empty()) last = std::max(last, static_cast<double>(curve.points.back().epoch));
    }
    const TErrorAxes axes = AddErrorAxes(chart, Tr("CurveChart", "epoch"), last);
    const auto [low, high] = DecadesAround(series);
    axes.errors->setRange(low, high);
    AddSeries(chart, axes, series);
    Render(scene, painter);
}
