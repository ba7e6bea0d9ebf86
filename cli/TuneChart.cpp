#include "TuneChart.h"

#include "Painting.h"
#include "Translation.h"

#include <algorithm>

void WriteTuneChart(const TTuneResults& results, const QString& path, const std::string& target)
{
    // A colour per algorithm, a dash per hidden function (in the order the plan first has them), a
    // width per layout, a shade per seed; several seeds: each run named by its seed.
    std::vector<std::optional<TFann_activationfunc_enum>> functions;
    unsigned firstSeed = results.runs.empty() ? 1 : results.runs.front().seed;
    for (const TTuneCandidate& c : results.runs) {
        if (std::find(functions.begin(), functions.end(), c.hidden) == functions.end()) functions.push_back(c.hidden);
        firstSeed = std::min(firstSeed, c.seed);
    }
    std::vector<TNamedCurve> curves;
    for (const TTuneCandidate& c : results.runs) {
        TNamedCurve curve;
        curve.name = QString::fromStdString(c.name);
        if (results.seeds > 1) curve.name = Tr("TuneChart", "%1 seed %2").arg(curve.name, QString::number(c.seed));
        if (c.fold) curve.name = Tr("TuneChart", "%1 fold %2").arg(curve.name, QString::number(*c.fold + 1));
        curve.points = c.curve;
        // With a validation set the chart shows the error that ranks the runs.
        if (results.validated)
            for (TCurvePoint& p : curve.points) p.mse = p.validationMse.value_or(p.mse);
        curve.colour = static_cast<std::size_t>(c.algorithm);
        curve.dash = static_cast<std::size_t>(std::find(functions.begin(), functions.end(), c.hidden) - functions.begin());
        curve.width = c.layout;
        curve.shade = c.seed - firstSeed;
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
    WriteCurvesChart(path, target, curves, title);
}
