#include "CurveChart.h"

#include "Translation.h"

#include <QChart>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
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

// A log axis's range is set a hair wider than its decades: the axis finds its decades by
// logarithms, which may put the lowest (1e-3) just outside and leave its label out.
constexpr double HairWider = 1e-9;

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

template <class TSeries>
void AddSeries(QChart* chart, const TErrorAxes& axes, const std::vector<TSeries*>& series)
{
    for (TSeries* s : series) {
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
                     const TTask* task, TCurveAxis axis, bool scaled)
{
    const bool cascade = axis == TCurveAxis::Neurons;
    const bool checked = task && !points.empty() && points.front().task;
    QGraphicsScene scene;
    QChart* chart = NewChart(scene, title, Qt::AlignBottom);

    const TErrorAxes axes =
        AddErrorAxes(chart, cascade ? Tr("CurveChart", "hidden neurons added") : Tr("CurveChart", "epoch"),
                     points.empty() ? 1 : std::max<double>(1, static_cast<double>(points.back().epoch)));
    if (scaled) axes.errors->setTitleText(Tr("CurveChart", "mean squared error in scaled units (log)"));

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
    axes.errors->setRange(low * (1 - HairWider), high * (1 + HairWider));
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

std::pair<double, double> CurvesErrorRange(const std::vector<TNamedCurve>& curves)
{
    const auto usable = [](double e) { return e > 0 && std::isfinite(e); };
    double start = 0, end = std::numeric_limits<double>::infinity();
    for (const TNamedCurve& curve : curves) {
        std::vector<double> errors;
        for (const TCurvePoint& p : curve.points)
            if (usable(p.mse)) errors.push_back(p.mse);
        for (const auto& mark : {curve.test, curve.bestValidation})
            if (mark && usable(mark->error)) {
                start = std::max(start, static_cast<double>(mark->error));
                end = std::min(end, static_cast<double>(mark->error));
            }
        if (errors.empty()) continue;
        // A curve that ends above its start: its end must show too.
        start = std::max({start, errors.front(), errors.back()});
        end = std::min(end, errors.back());
    }
    if (!(start > 0)) return {1e-4, 1};
    const double high = std::pow(10.0, std::ceil(std::log10(start)));
    const double lowest = high / std::pow(10.0, CurvesChartDecades);
    double low = std::isfinite(end) ? std::pow(10.0, std::floor(std::log10(end))) : lowest;
    low = std::clamp(low, lowest, high / 10);
    return {low, high};
}

namespace {

// Colours told apart also by the colour-blind (Okabe and Ito's), dark enough on white, then
// black and a grey.
const QColor Palette[] = {QColor(0, 114, 178),  QColor(213, 94, 0),  QColor(0, 158, 115), QColor(204, 121, 167),
                          QColor(230, 159, 0),  QColor(86, 180, 233), QColor(0, 0, 0),     QColor(120, 120, 120)};

QPen CurvePen(const TNamedCurve& curve)
{
    constexpr std::size_t colours = std::size(Palette);
    // Beyond the palette, the colours again, darker.
    QColor colour = Palette[curve.colour % colours];
    if (curve.colour >= colours) colour = colour.darker(150);
    // Later seeds of a set-up lighter.
    if (curve.shade > 0) colour = colour.lighter(100 + static_cast<int>(std::min<std::size_t>(curve.shade, 4)) * 20);
    QPen pen(colour, 2.0 + 1.5 * static_cast<double>(curve.width));
    pen.setCapStyle(Qt::FlatCap);
    // Solid, dashed, dotted, dash-dotted, dash-dot-dotted, then long dashes and a dash with two dots.
    const QList<qreal> patterns[] = {{}, {6, 3}, {1, 2}, {6, 2, 1, 2}, {6, 2, 1, 2, 1, 2}, {12, 4}, {12, 3, 1, 3, 1, 3}};
    const QList<qreal>& pattern = patterns[curve.dash % std::size(patterns)];
    if (!pattern.empty()) pen.setDashPattern(pattern);
    return pen;
}

QScatterSeries* MarkSeries(const QString& name, QScatterSeries::MarkerShape shape, const QColor& colour)
{
    auto* marks = new QScatterSeries;
    marks->setName(name);
    marks->setMarkerShape(shape);
    marks->setMarkerSize(11);
    marks->setColor(colour);
    marks->setBorderColor(Qt::black);
    return marks;
}

} // namespace

void PaintCurvesChart(QPainter& painter, const std::vector<TNamedCurve>& curves, const QString& title,
                      const std::optional<TCurveStar>& star)
{
    QGraphicsScene scene;
    QChart* chart = NewChart(scene, title, Qt::AlignRight);
    // The legend draws each series' own line: its dashes tell the hidden functions apart.
    chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);

    std::vector<QLineSeries*> series;
    double last = 1;
    for (const TNamedCurve& curve : curves) {
        series.push_back(ErrorSeries(curve.points, curve.name, TError::Training));
        series.back()->setPen(CurvePen(curve));
        if (!curve.points.empty()) last = std::max(last, static_cast<double>(curve.points.back().epoch));
    }
    const TErrorAxes axes = AddErrorAxes(chart, Tr("CurveChart", "epoch"), last);
    axes.errors->setTitleText(Tr("CurveChart", "mean squared error (log; start to end, %1 decades at most)")
                                  .arg(QString::number(CurvesChartDecades)));
    const auto [low, high] = CurvesErrorRange(curves);
    axes.errors->setRange(low * (1 - HairWider), high * (1 + HairWider));
    // The star first, so that the legend names it at its top, where a long legend is never cut;
    // drawn again last, unnamed, over the curves and their marks.
    const bool starred = star && star->curve < curves.size() && star->mark.error > 0 && std::isfinite(star->mark.error);
    const auto Star = [&](const QString& name) {
        QScatterSeries* marked = MarkSeries(name, QScatterSeries::MarkerShapeStar, series[star->curve]->pen().color());
        marked->setMarkerSize(18);
        marked->append(static_cast<double>(star->mark.epoch), std::clamp<double>(star->mark.error, low, high));
        AddSeries(chart, axes, std::vector<QScatterSeries*>{marked});
        return marked;
    };
    if (starred) Star(star->name);
    AddSeries(chart, axes, series);
    // A family's later curves unnamed in the legend.
    std::vector<QString> named;
    for (QLineSeries* s : series) {
        if (std::find(named.begin(), named.end(), s->name()) == named.end()) named.push_back(s->name());
        else
            for (QLegendMarker* entry : chart->legend()->markers(s)) entry->setVisible(false);
    }

    // The marks: each in its curve's colour, unnamed; one entry in the legend per kind.
    const struct {
        std::optional<TCurveMark> TNamedCurve::*mark;
        QString name;
        QScatterSeries::MarkerShape shape;
    } kinds[] = {{&TNamedCurve::test, Tr("CurveChart", "error on the test data"),
                  QScatterSeries::MarkerShapeCircle},
                 {&TNamedCurve::bestValidation, Tr("CurveChart", "best validation error"),
                  QScatterSeries::MarkerShapeTriangle}};
    for (const auto& kind : kinds) {
        if (std::none_of(curves.begin(), curves.end(), [&](const TNamedCurve& c) { return (c.*kind.mark).has_value(); }))
            continue;
        std::vector<QScatterSeries*> marks;
        for (std::size_t i = 0; i < curves.size(); ++i) {
            const std::optional<TCurveMark>& mark = curves[i].*kind.mark;
            if (!mark || !(mark->error > 0) || !std::isfinite(mark->error)) continue;
            QScatterSeries* dot = MarkSeries(QString(), kind.shape, series[i]->pen().color());
            // Below the axis: on its bottom edge, as the curve is cut there.
            dot->append(static_cast<double>(mark->epoch), std::clamp<double>(mark->error, low, high));
            marks.push_back(dot);
        }
        marks.push_back(MarkSeries(kind.name, kind.shape, Qt::white));
        AddSeries(chart, axes, marks);
        for (std::size_t k = 0; k + 1 < marks.size(); ++k)
            for (QLegendMarker* entry : chart->legend()->markers(marks[k])) entry->setVisible(false);
    }
    if (starred)
        for (QLegendMarker* entry : chart->legend()->markers(Star(QString()))) entry->setVisible(false);
    Render(scene, painter);
}
