#include "TuneChart.h"

#include "Painting.h"
#include "Translation.h"

#include <algorithm>

void WriteTuneChart(const TTuneResults& results, std::size_t bestRun, const QString& path, const std::string& target)
{
    // A colour per algorithm, a dash per hidden function (in the order the plan first has them), a
    // width per layout; a set-up's runs (its seeds and folds) drawn alike under its one name, so
    // that the legend has an entry per set-up however many runs each has.
    std::vector<std::optional<TFann_activationfunc_enum>> functions;
    for (const TTuneCandidate& c : results.runs)
        if (std::find(functions.begin(), functions.end(), c.hidden) == functions.end()) functions.push_back(c.hidden);
    std::vector<TNamedCurve> curves;
    for (const TTuneCandidate& c : results.runs) {
        TNamedCurve curve;
        curve.name = QString::fromStdString(c.name);
        curve.points = c.curve;
        // With a validation set the chart shows the error that ranks the runs.
        if (results.validated)
            for (TCurvePoint& p : curve.points) p.mse = p.validationMse.value_or(p.mse);
        curve.colour = static_cast<std::size_t>(c.algorithm);
        curve.dash = static_cast<std::size_t>(std::find(functions.begin(), functions.end(), c.hidden) - functions.begin());
        curve.width = c.layout;
        // The test error is the saved network's: the best report's where validated, else the last.
        if (c.testMse)
            curve.test = TCurveMark{c.best ? c.best->step : c.curve.empty() ? c.epochs : c.curve.back().epoch, *c.testMse};
        if (c.best) curve.bestValidation = TCurveMark{c.best->step, c.best->validationMse};
        curves.push_back(std::move(curve));
    }
    const QString epochs = QString::number(results.epochs);
    const QString title =
        results.folds > 1
            ? Tr("TuneChart", "tune on %1: %2 epochs, each run's error on its held-out fold of %3")
                  .arg(results.dataName, epochs, QString::number(results.folds))
        : results.validated
            ? (results.sameStart ? Tr("TuneChart", "tune on %1: %2 epochs from the same start, validation error on %3")
                                 : Tr("TuneChart", "tune on %1: %2 epochs, validation error on %3"))
                  .arg(results.dataName, epochs, results.validationName)
            : (results.sameStart ? Tr("TuneChart", "tune on %1: %2 epochs from the same start")
                                 : Tr("TuneChart", "tune on %1: %2 epochs"))
                  .arg(results.dataName, epochs);
    // The best run starred where the chart shows what ranked it: its best report where validated,
    // else its curve's end.
    std::optional<TCurveStar> star;
    if (bestRun < curves.size() && !curves[bestRun].points.empty()) {
        const TTuneCandidate& best = results.runs[bestRun];
        const TCurvePoint& end = curves[bestRun].points.back();
        star = TCurveStar{bestRun, {end.epoch, end.mse}, {}};
        if (results.validated && best.best) star->mark = {best.best->step, best.best->validationMse};
        const QString name = QString::fromStdString(best.name), seed = QString::number(best.seed);
        star->name = best.fold ? Tr("TuneChart", "best run: %1, seed %2, fold %3").arg(name, seed, QString::number(*best.fold + 1))
                               : Tr("TuneChart", "best run: %1, seed %2").arg(name, seed);
    }
    WriteCurvesChart(path, target, curves, title, star);
}
