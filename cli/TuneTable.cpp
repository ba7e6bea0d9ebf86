/*
 * Prints a tuning plan's results as a text table or JSON and saves its best network, giving the
 * same output whether the runs came from one process or from merged shards. PrintTuneResults takes
 * SummariseSetups' set-ups as the ranking, joins their runs into one order whose front it returns,
 * and prints per-run rows with one seed and one fold, else per-set-up means and deviations.
 * SaveBestNetwork takes that index and writes either the run's own net or, when networks holds
 * bytes, those bytes, refusing a diverged network either way.
 */
#include "TuneTable.h"

#include "DisplayTexts.h"
#include "Divergence.h"
#include "Names.h"
#include "NumberTexts.h"
#include "Terminal.h"
#include "Translation.h"
#include "WholeFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>

namespace {

// The header's words over the columns that they name, padded as the rows are.
std::string Padded(const QString& word, int width)
{
    // DisplayWidth, not length, sets the padding, and a word already wider than width gets none.
    return (word + QString(std::max(0, width - DisplayWidth(word)), QLatin1Char(' '))).toStdString();
}

// All but the last word are padded and followed by one space, as the rows' "%-Ns " fields are; the
// last stays bare so the header ends without spaces.
std::string HeaderLine(const std::vector<QString>& header, int first, int others)
{
    std::string line;
    for (std::size_t k = 0; k < header.size(); ++k)
        line += k + 1 < header.size() ? Padded(header[k], k == 0 ? first : others) + " " : header[k].toStdString();
    return line + '\n';
}

// Strips only the current row's trailing padding, since earlier rows already end in newlines, then
// ends the row.
void TrimLine(std::string& table)
{
    while (!table.empty() && table.back() == ' ') table.pop_back();
    table += '\n';
}

// One row per run, best first: with a single seed each set-up is one run.
std::string RunsTable(const TTuneResults& results, const std::vector<std::size_t>& order)
{
    // With a validation set: the best report's errors and epoch, which rank the candidates.
    std::vector<QString> header{Tr("TuneTable", "candidate"), Tr("TuneTable", "mse")};
    if (results.validated)
        header.insert(header.end(), {Tr("TuneTable", "validation mse"), Tr("TuneTable", "best epoch")});
    if (results.tested) header.push_back(Tr("TuneTable", "test mse"));
    std::string table = HeaderLine(header, 30, 14);
    for (const std::size_t i : order) {
        const TTuneCandidate& c = results.runs[i];
        char line[160];
        // The mse shown is the training error at the best report where there is one, matching the
        // validation error beside it.
        std::snprintf(line, sizeof line, "%-30s %-14s", c.name.c_str(), CNumber(c.best ? c.best->mse : c.mse).c_str());
        table += line;
        if (c.best) {
            std::snprintf(line, sizeof line, " %-14s %-14s", CNumber(c.best->validationMse).c_str(),
                          std::to_string(c.best->step).c_str());
            table += line;
        }
        // The test error is the last cell and carries no padding.
        if (c.testMse) table.append(1, ' ').append(CNumber(*c.testMse));
        TrimLine(table);
    }
    return table;
}

// One row per set-up: the mean and the standard deviation over its seeds (and folds), and its best
// run's seed (and fold).
std::string SetupsTable(const TTuneResults& results, const std::vector<TTuneSetupSummary>& setups)
{
    std::vector<QString> header{Tr("TuneTable", "set-up"), Tr("TuneTable", "mse mean"), Tr("TuneTable", "mse sd")};
    // With folds the validation error is the held-out fold's, so those columns take the held-out
    // names instead of the validation ones.
    if (results.folds > 1) header.insert(header.end(), {Tr("TuneTable", "held-out mean"), Tr("TuneTable", "held-out sd")});
    else if (results.validated)
        header.insert(header.end(), {Tr("TuneTable", "validation mean"), Tr("TuneTable", "validation sd")});
    if (results.tested) header.insert(header.end(), {Tr("TuneTable", "test mean"), Tr("TuneTable", "test sd")});
    header.push_back(Tr("TuneTable", "best seed"));
    if (results.folds > 1) header.push_back(Tr("TuneTable", "best fold"));
    std::string table = HeaderLine(header, 30, 16);
    const auto cell = [](double value) {
        char text[64];
        std::snprintf(text, sizeof text, " %-16s", CNumber(static_cast<float>(value)).c_str());
        return std::string(text);
    };
    for (const TTuneSetupSummary& s : setups) {
        char line[64];
        std::snprintf(line, sizeof line, "%-30s", s.name.c_str());
        table += line;
        table += cell(s.mse.mean) + cell(s.mse.deviation);
        // Both column pairs read validationMse, and a set-up lacking it drops the cells rather
        // than blanking them.
        if (results.validated && s.validationMse) table += cell(s.validationMse->mean) + cell(s.validationMse->deviation);
        if (results.tested && s.testMse) table += cell(s.testMse->mean) + cell(s.testMse->deviation);
        // The first run of a set-up is taken as its best, relying on SummariseSetups listing runs
        // best first.
        const TTuneCandidate& best = results.runs[s.runs.front()];
        if (best.fold) {
            // The fold prints 1-based: fold 0 shows as 1.
            std::snprintf(line, sizeof line, " %-16s %u", std::to_string(best.seed).c_str(), *best.fold + 1);
            table += line;
        } else {
            table.append(1, ' ').append(std::to_string(best.seed));
        }
        TrimLine(table);
    }
    return table;
}

QJsonObject RunObject(const TTuneCandidate& c)
{
    // Optional keys appear only when the run has the value; folds are shown from 1 and epochs only
    // beside a best report.
    QJsonObject row{{"candidate", QString::fromStdString(c.name)},
                    {"algorithm", QString::fromStdString(ShortName(c.algorithm))},
                    {"seed", static_cast<qint64>(c.seed)},
                    {"mse", JsonNumber(c.mse)}};
    if (c.hidden) row.insert("hidden_function", QString::fromStdString(ShortName(*c.hidden)));
    if (c.fold) row.insert("fold", static_cast<qint64>(*c.fold + 1));
    if (c.testMse) row.insert("test_mse", JsonNumber(*c.testMse));
    if (c.best) {
        row.insert("validation_mse", JsonNumber(c.best->validationMse));
        row.insert("best_epoch", static_cast<qint64>(c.best->step));
        row.insert("best_mse", JsonNumber(c.best->mse));
        row.insert("epochs", static_cast<qint64>(c.epochs));
    }
    return row;
}

} // namespace

std::size_t PrintTuneResults(const TTuneResults& results, bool json)
{
    const std::vector<TTuneSetupSummary> setups = SummariseSetups(results.runs);
    std::vector<std::size_t> order;
    for (const TTuneSetupSummary& s : setups) order.insert(order.end(), s.runs.begin(), s.runs.end());
    if (json) {
        QJsonArray rows;
        for (const std::size_t i : order) rows.append(RunObject(results.runs[i]));
        Print(QJsonDocument(rows).toJson(QJsonDocument::Indented).toStdString());
    } else if (results.seeds == 1 && results.folds == 1) {
        Print(RunsTable(results, order));
    } else {
        const TTuneCandidate& best = results.runs[order.front()];
        // Precedence: folds, then validation, then test, then training errors.
        const QString ranking = results.folds > 1 ? Tr("TuneTable", "best held-out errors")
                                : results.validated ? Tr("TuneTable", "best validation errors")
                                : results.tested    ? Tr("TuneTable", "test errors")
                                                    : Tr("TuneTable", "training errors");
        const QString line =
            best.fold ? Tr("TuneTable", "ranked by the mean of each set-up's %1; the best run: %2, seed %3, fold %4\n")
                            .arg(ranking, QString::fromStdString(best.name), QString::number(best.seed),
                                 QString::number(*best.fold + 1))
                      : Tr("TuneTable", "ranked by the mean of each set-up's %1; the best run: %2, seed %3\n")
                            .arg(ranking, QString::fromStdString(best.name), QString::number(best.seed));
        Print(SetupsTable(results, setups) + line.toStdString());
    }
    return order.front();
}

void SaveBestNetwork(const TTuneResults& results, std::size_t best, const QString& path)
{
    // Empty networks means in-process runs with their own nets; merged runs hold only saved bytes.
    if (results.networks.empty()) {
        RefuseDiverged(*results.runs[best].net, std::nullopt);
        results.runs[best].net->SaveToFile(path);
        return;
    }
    // The bytes the shard saved, once the network they hold is known not to have diverged.
    WriteWholeFile(path, results.networks[best]);
    // The check needs a loaded network, so the bytes are written first and read back from path.
    RefuseDiverged(TBroxFann(path), std::nullopt);
}
