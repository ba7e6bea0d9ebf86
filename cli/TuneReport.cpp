/*
 * Turns a tuning plan's runs into what the tune commands show and save: a text table or JSON on
 * the terminal, a chart of learning curves, the best network's file, and shard files that carry
 * runs between processes. PrintTuneResults orders runs by SummariseSetups' set-ups, best first,
 * picks the table form by the seed and fold counts, and returns the index that SaveBestNetwork
 * takes. ShardText writes one shard's runs with floats as raw bits and networks as base64 file
 * bytes. MergeShards reads every shard back into one TTuneResults whose networks field, not its
 * runs' net pointers, then holds the saved networks.
 */
#include "TuneReport.h"

#include "Arguments.h"
#include "Divergence.h"
#include "DisplayTexts.h"
#include "Errors.h"
#include "Names.h"
#include "NumberTexts.h"
#include "Painting.h"
#include "Terminal.h"
#include "Translation.h"
#include "WholeFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdio>
#include <set>

namespace {

// The header's words over the columns that they name, padded as the rows are.
std::string Padded(const QString& word, int width)
{
    // Pads by DisplayWidth rather than by character count, so words whose shown width differs from
    // their length still line up; a word wider than width gets no padding at all, e.g. a 16-wide
    // word in a 14 column adds nothing and pushes later columns right.
    return (word + QString(std::max(0, width - DisplayWidth(word)), QLatin1Char(' '))).toStdString();
}

// Every word but the last is padded to its column's width plus one space, matching the rows' "%-Ns
// " fields; the last is left bare so the line ends without spaces. With first 30, {"candidate",
// "mse"} gives "candidate", 21 spaces, one space, then "mse".
std::string HeaderLine(const std::vector<QString>& header, int first, int others)
{
    std::string line;
    for (std::size_t k = 0; k < header.size(); ++k)
        line += k + 1 < header.size() ? Padded(header[k], k == 0 ? first : others) + " " : header[k].toStdString();
    return line + '\n';
}

// Rows end with left-justified fields whose padding would trail the line when no column follows,
// so it is stripped before the newline; only the current row loses spaces, since every earlier row
// already ends in a newline.
void TrimLine(std::string& table)
{
    while (!table.empty() && table.back() == ' ') table.pop_back();
    table += '\n';
}

// One row per run, best first: with a single seed each set-up is one run.
std::string RunsTable(const TTuneResults& results, const std::vector<std::size_t>& order)
{
    // With a validation set: the best report's errors and epoch, which rank the candidates.
    std::vector<QString> header{Tr("TuneReport", "candidate"), Tr("TuneReport", "mse")};
    // Columns exist only for what the results hold, and the rows below append their cells in the
    // same order: best-report cells after mse, the test error last.
    if (results.validated)
        header.insert(header.end(), {Tr("TuneReport", "validation mse"), Tr("TuneReport", "best epoch")});
    if (results.tested) header.push_back(Tr("TuneReport", "test mse"));
    std::string table = HeaderLine(header, 30, 14);
    for (const std::size_t i : order) {
        const TTuneCandidate& c = results.runs[i];
        char line[160];
        // The mse column shows the training error at the best report when there is one, so it sits
        // beside that report's validation error rather than the last epoch's.
        std::snprintf(line, sizeof line, "%-30s %-14s", c.name.c_str(), CNumber(c.best ? c.best->mse : c.mse).c_str());
        table += line;
        if (c.best) {
            std::snprintf(line, sizeof line, " %-14s %-14s", CNumber(c.best->validationMse).c_str(),
                          std::to_string(c.best->step).c_str());
            table += line;
        }
        // The test error is the last cell, appended without padding, so nothing after it needs
        // trimming.
        if (c.testMse) table += " " + CNumber(*c.testMse);
        TrimLine(table);
    }
    return table;
}

// One row per set-up: the mean and the standard deviation over its seeds (and folds), and its best
// run's seed (and fold).
std::string SetupsTable(const TTuneResults& results, const std::vector<TTuneSetupSummary>& setups)
{
    std::vector<QString> header{Tr("TuneReport", "set-up"), Tr("TuneReport", "mse mean"), Tr("TuneReport", "mse sd")};
    // The held-out and validation pairs exclude each other: with folds the validation error is
    // each run's error on its held-out fold, so it takes the held-out names.
    if (results.folds > 1) header.insert(header.end(), {Tr("TuneReport", "held-out mean"), Tr("TuneReport", "held-out sd")});
    else if (results.validated)
        header.insert(header.end(), {Tr("TuneReport", "validation mean"), Tr("TuneReport", "validation sd")});
    if (results.tested) header.insert(header.end(), {Tr("TuneReport", "test mean"), Tr("TuneReport", "test sd")});
    header.push_back(Tr("TuneReport", "best seed"));
    if (results.folds > 1) header.push_back(Tr("TuneReport", "best fold"));
    std::string table = HeaderLine(header, 30, 16);
    // Each statistic is a double narrowed to float for CNumber and left-justified in 16 columns
    // after one space, the width HeaderLine is given here.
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
        // Both the held-out and the validation columns are filled from validationMse, and only
        // when the summary has it; a set-up without it drops those cells rather than leaving them
        // blank.
        if (results.validated && s.validationMse) table += cell(s.validationMse->mean) + cell(s.validationMse->deviation);
        if (results.tested && s.testMse) table += cell(s.testMse->mean) + cell(s.testMse->deviation);
        // The set-up's first run is taken as its best, so this relies on SummariseSetups listing
        // each set-up's runs best first.
        const TTuneCandidate& best = results.runs[s.runs.front()];
        if (best.fold) {
            // Folds are stored from 0 and shown from 1: fold 0 prints as 1.
            std::snprintf(line, sizeof line, " %-16s %u", std::to_string(best.seed).c_str(), *best.fold + 1);
            table += line;
        } else {
            table += " " + std::to_string(best.seed);
        }
        TrimLine(table);
    }
    return table;
}

QJsonObject RunObject(const TTuneCandidate& c)
{
    // The user-facing JSON names the algorithm and hidden function by ShortName and numbers folds
    // from 1, while shard files keep enum values and 0-based folds; optional keys appear only when
    // the run has that value, and epochs only beside a best report.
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

// Floats travel in shard files as their bits: exact, and not-a-number too.
qint64 Bits(float value) { return std::bit_cast<std::uint32_t>(value); }
// toInteger reads the JSON number back; a 32-bit pattern is at most 4294967295, well inside the
// integers a JSON double holds exactly, so the cast to uint32 restores every bit, a NaN's payload
// included.
float FromBits(const QJsonValue& value) { return std::bit_cast<float>(static_cast<std::uint32_t>(value.toInteger())); }

// The shard files' version: a file of another is refused, not read into other results. 2: the
// runs' curves and the chart's title.
constexpr int ShardVersion = 2;

// A curve's points: [epoch, mse] each, [epoch, mse, validation mse, 1 where best] where validated.
QJsonArray CurveArray(const std::vector<TCurvePoint>& curve)
{
    QJsonArray points;
    for (const TCurvePoint& p : curve) {
        QJsonArray point{static_cast<qint64>(p.epoch), Bits(p.mse)};
        // Validation values come as a pair, so a point has either 2 or 4 elements, and
        // CurveFromArray keys on that length.
        if (p.validationMse) {
            point.append(Bits(*p.validationMse));
            point.append(p.best ? 1 : 0);
        }
        points.append(point);
    }
    return points;
}

// Reverses CurveArray: a point with fewer than 4 elements keeps its validation error and best flag
// at their defaults, and best is set only when the flag is exactly 1.
std::vector<TCurvePoint> CurveFromArray(const QJsonArray& points)
{
    std::vector<TCurvePoint> curve;
    for (const QJsonValue& value : points) {
        const QJsonArray point = value.toArray();
        TCurvePoint p;
        p.epoch = point[0].toInteger();
        p.mse = FromBits(point[1]);
        if (point.size() >= 4) {
            p.validationMse = FromBits(point[2]);
            p.best = point[3].toInteger() == 1;
        }
        curve.push_back(p);
    }
    return curve;
}

} // namespace

QByteArray SavedNetworkBytes(const TBroxFann& net)
{
    // QTemporaryDir removes the folder and the saved file when it goes out of scope, which happens
    // after readAll has produced the returned bytes; failing to make the folder or open the file
    // throws Exception.
    const QTemporaryDir folder;
    if (!folder.isValid()) throw Exception(Tr("TuneReport", "cannot make a temporary folder"));
    const QString path = folder.filePath("run.net");
    net.SaveToFile(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw Exception(Tr("TuneReport", "cannot read %1").arg(path));
    return file.readAll();
}

std::size_t PrintTuneResults(const TTuneResults& results, bool json)
{
    const std::vector<TTuneSetupSummary> setups = SummariseSetups(results.runs);
    std::vector<std::size_t> order;
    // order concatenates each set-up's runs in the summary's order, so its front is the best
    // set-up's best run, the index returned; the JSON lists every run in this same order.
    for (const TTuneSetupSummary& s : setups) order.insert(order.end(), s.runs.begin(), s.runs.end());
    if (json) {
        QJsonArray rows;
        for (const std::size_t i : order) rows.append(RunObject(results.runs[i]));
        Print(QJsonDocument(rows).toJson(QJsonDocument::Indented).toStdString());
    } else if (results.seeds == 1 && results.folds == 1) {
        Print(RunsTable(results, order));
    } else {
        const TTuneCandidate& best = results.runs[order.front()];
        // The ranking words follow the same precedence as SetupsTable's columns: folds, then
        // validation, then test, then training; e.g. three seeds with a validation set and no
        // folds read "best validation errors".
        const QString ranking = results.folds > 1 ? Tr("TuneReport", "best held-out errors")
                                : results.validated ? Tr("TuneReport", "best validation errors")
                                : results.tested    ? Tr("TuneReport", "test errors")
                                                    : Tr("TuneReport", "training errors");
        const QString line =
            best.fold ? Tr("TuneReport", "ranked by the mean of each set-up's %1; the best run: %2, seed %3, fold %4\n")
                            .arg(ranking, QString::fromStdString(best.name), QString::number(best.seed),
                                 QString::number(*best.fold + 1))
                      : Tr("TuneReport", "ranked by the mean of each set-up's %1; the best run: %2, seed %3\n")
                            .arg(ranking, QString::fromStdString(best.name), QString::number(best.seed));
        Print(SetupsTable(results, setups) + line.toStdString());
    }
    return order.front();
}

void WriteTuneChart(const TTuneResults& results, const QString& path, const std::string& target)
{
    // A colour per algorithm, a dash per hidden function (in the order the plan first has them), a
    // width per layout, a shade per seed; several seeds: each run named by its seed.
    std::vector<std::optional<TFann_activationfunc_enum>> functions;
    // firstSeed starts at the first run's seed (1 with no runs) and becomes the smallest seed, so
    // shades count from 0: seeds 7, 8 and 9 give shades 0, 1 and 2.
    unsigned firstSeed = results.runs.empty() ? 1 : results.runs.front().seed;
    for (const TTuneCandidate& c : results.runs) {
        // Runs without a hidden function share one nullopt entry, so together they get a dash of
        // their own.
        if (std::find(functions.begin(), functions.end(), c.hidden) == functions.end()) functions.push_back(c.hidden);
        firstSeed = std::min(firstSeed, c.seed);
    }
    std::vector<TNamedCurve> curves;
    for (const TTuneCandidate& c : results.runs) {
        TNamedCurve curve;
        curve.name = QString::fromStdString(c.name);
        // Seed and fold are appended only where they tell runs apart: with one seed the curve
        // keeps the candidate's name.
        if (results.seeds > 1) curve.name = Tr("TuneReport", "%1 seed %2").arg(curve.name, QString::number(c.seed));
        if (c.fold) curve.name = Tr("TuneReport", "%1 fold %2").arg(curve.name, QString::number(*c.fold + 1));
        curve.points = c.curve;
        // With a validation set the chart shows the error that ranks the runs.
        if (results.validated)
            for (TCurvePoint& p : curve.points) p.mse = p.validationMse.value_or(p.mse);
        // The colour is the algorithm's enum value and the width the layout index, passed on as
        // plain numbers for WriteCurvesChart to map.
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
    // The title follows the tables' precedence: folds first, then a validation set, and within
    // each the sameStart wording.
    const QString title =
        results.folds > 1
            ? Tr("TuneReport", "tune on %1: %2 epochs, each run's error on its held-out fold of %3")
                  .arg(results.dataName, epochs, QString::number(results.folds))
        : results.validated
            ? (results.sameStart ? Tr("TuneReport", "tune on %1: %2 epochs from the same start, validation error on %3")
                                 : Tr("TuneReport", "tune on %1: %2 epochs, validation error on %3"))
                  .arg(results.dataName, epochs, results.validationName)
            : (results.sameStart ? Tr("TuneReport", "tune on %1: %2 epochs from the same start")
                                 : Tr("TuneReport", "tune on %1: %2 epochs"))
                  .arg(results.dataName, epochs);
    WriteCurvesChart(path, target, curves, title);
}

void SaveBestNetwork(const TTuneResults& results, std::size_t best, const QString& path)
{
    // Empty networks means the runs were trained in this process and carry their nets; merged
    // results carry only bytes, since MergeShards never sets a run's net.
    if (results.networks.empty()) {
        RefuseDiverged(*results.runs[best].net, std::nullopt);
        results.runs[best].net->SaveToFile(path);
        return;
    }
    // The bytes the shard saved, once the network they hold is known not to have diverged.
    WriteWholeFile(path, results.networks[best]);
    // The divergence check needs a loaded network, so the bytes are written to path first and then
    // read back from there.
    RefuseDiverged(TBroxFann(path), std::nullopt);
}

std::optional<TShard> ParseShard(const std::string& text)
{
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos) return std::nullopt;
    TShard shard;
    // from_chars must consume the whole part, so "3/8" parses while "+3/8", " 3/8", "3/8x" and
    // "3/8/1" do not; an empty side fails too.
    const auto number = [](std::string_view part, unsigned& value) {
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        return error == std::errc() && end == part.data() + part.size() && !part.empty();
    };
    const std::string_view all(text);
    if (!number(all.substr(0, slash), shard.shard) || !number(all.substr(slash + 1), shard.count)) return std::nullopt;
    // Shards count from 1 up to count: "0/4", "5/4" and "1/0" are refused.
    if (shard.count == 0 || shard.shard == 0 || shard.shard > shard.count) return std::nullopt;
    return shard;
}

std::string ShardText(const std::string& fingerprint, TShard shard, const TTuneResults& results,
                      const std::vector<std::size_t>& indices)
{
    QJsonArray runs;
    // Each run keeps its plan index so MergeShards can put it back in place; enums and folds go as
    // raw numbers, floats as bits and the network as the base64 of its saved file, which needs
    // c.net to be set.
    for (const std::size_t i : indices) {
        const TTuneCandidate& c = results.runs[i];
        QJsonObject run{{"index", static_cast<qint64>(i)},
                        {"candidate", QString::fromStdString(c.name)},
                        {"algorithm", static_cast<qint64>(c.algorithm)},
                        {"setup", static_cast<qint64>(c.setup)},
                        {"layout", static_cast<qint64>(c.layout)},
                        {"curve", CurveArray(c.curve)},
                        {"seed", static_cast<qint64>(c.seed)},
                        {"mse", Bits(c.mse)},
                        {"epochs", static_cast<qint64>(c.epochs)},
                        {"network", QString::fromLatin1(SavedNetworkBytes(*c.net).toBase64())}};
        // Optional values are written only when present; MergeShards tests for the key to restore
        // them.
        if (c.hidden) run.insert("hidden", static_cast<qint64>(*c.hidden));
        if (c.fold) run.insert("fold", static_cast<qint64>(*c.fold));
        if (c.testMse) run.insert("test_mse", Bits(*c.testMse));
        if (c.best)
            run.insert("best", QJsonObject{{"validation_mse", Bits(c.best->validationMse)},
                                           {"step", static_cast<qint64>(c.best->step)},
                                           {"mse", Bits(c.best->mse)}});
        runs.append(run);
    }
    // The plan-wide fields travel in every shard; MergeShards compares only plan and shards and
    // takes the rest from the first file it reads.
    const QJsonObject shardFile{{"tovrim_tune_shard", ShardVersion},
                                {"plan", QString::fromStdString(fingerprint)},
                                {"shard", static_cast<qint64>(shard.shard)},
                                {"shards", static_cast<qint64>(shard.count)},
                                {"plan_runs", static_cast<qint64>(results.runs.size())},
                                {"seeds", static_cast<qint64>(results.seeds)},
                                {"folds", static_cast<qint64>(results.folds)},
                                {"validated", results.validated},
                                {"tested", results.tested},
                                {"data_name", results.dataName},
                                {"validation_name", results.validationName},
                                {"epochs", static_cast<qint64>(results.epochs)},
                                {"same_start", results.sameStart},
                                {"runs", runs}};
    // Compact JSON keeps the whole shard on one line, ended by a newline.
    return QJsonDocument(shardFile).toJson(QJsonDocument::Compact).toStdString() + '\n';
}

TTuneResults MergeShards(const std::vector<std::string>& files)
{
    TTuneResults merged;
    QString plan;
    unsigned count = 0;
    std::set<unsigned> seen;
    std::vector<bool> filled;
    for (const std::string& name : files) {
        const QString shown = QString::fromStdString(name);
        QFile file(shown);
        if (!file.open(QIODevice::ReadOnly)) throw Exception(Tr("TuneReport", "cannot read %1").arg(shown));
        // Text that is not a JSON object gives an empty object, so it fails the version check
        // below and is called no shard file.
        const QJsonObject shard = QJsonDocument::fromJson(file.readAll()).object();
        const QJsonValue version = shard["tovrim_tune_shard"];
        if (!version.isDouble()) throw Exception(Tr("TuneReport", "%1 is no shard file of tune").arg(shown));
        if (version.toInteger() != ShardVersion)
            throw Exception(Tr("TuneReport", "%1 is a shard file of another version of tune (%2, this one reads %3): "
                                             "make the shards again with this tovrim-cli")
                                .arg(shown, QString::number(version.toInteger()), QString::number(ShardVersion)));
        const unsigned number = static_cast<unsigned>(shard["shard"].toInteger());
        // The first file fixes the plan: fingerprint, shard count, run count and the metadata for
        // tables and chart; runs and networks are sized to the plan and then filled by index.
        if (plan.isEmpty()) {
            plan = shard["plan"].toString();
            count = static_cast<unsigned>(shard["shards"].toInteger());
            merged.runs.resize(static_cast<std::size_t>(shard["plan_runs"].toInteger()));
            merged.networks.resize(merged.runs.size());
            filled.assign(merged.runs.size(), false);
            merged.seeds = static_cast<unsigned>(shard["seeds"].toInteger());
            // A missing folds key reads as 1, that is no cross-validation.
            merged.folds = static_cast<std::uint32_t>(shard["folds"].toInteger(1));
            merged.validated = shard["validated"].toBool();
            merged.tested = shard["tested"].toBool();
            merged.dataName = shard["data_name"].toString();
            merged.validationName = shard["validation_name"].toString();
            merged.epochs = static_cast<std::uint32_t>(shard["epochs"].toInteger());
            merged.sameStart = shard["same_start"].toBool();
        } else if (shard["plan"].toString() != plan || shard["shards"].toInteger() != count) {
            throw Exception(Tr("TuneReport", "%1 is a shard of another plan").arg(shown));
        }
        // Checked once count is known, so the first file's shard number is checked against its own
        // shard count.
        if (number < 1 || number > count)
            throw Exception(Tr("TuneReport", "%1 is no shard file of tune").arg(shown));
        // seen catches a shard given twice, even under two file names.
        if (!seen.insert(number).second) throw Exception(Tr("TuneReport", "shard %1 given twice (%2)").arg(number).arg(shown));
        // ShardRuns gives the indices this shard must hold; the file's runs must match them one
        // for one and in order, so an extra, missing or reordered run is refused.
        const std::vector<std::size_t> expected = ShardRuns(merged.runs.size(), number, count);
        const QJsonArray runs = shard["runs"].toArray();
        if (runs.size() != static_cast<qsizetype>(expected.size()))
            throw Exception(Tr("TuneReport", "%1 does not hold its shard's runs").arg(shown));
        for (qsizetype k = 0; k < runs.size(); ++k) {
            const QJsonObject r = runs[k].toObject();
            const auto i = static_cast<std::size_t>(r["index"].toInteger());
            if (i != expected[static_cast<std::size_t>(k)])
                throw Exception(Tr("TuneReport", "%1 does not hold its shard's runs").arg(shown));
            TTuneCandidate& c = merged.runs[i];
            c.name = r["candidate"].toString().toStdString();
            c.algorithm = static_cast<TFann_train_enum>(r["algorithm"].toInteger());
            if (r.contains("hidden")) c.hidden = static_cast<TFann_activationfunc_enum>(r["hidden"].toInteger());
            c.setup = static_cast<std::size_t>(r["setup"].toInteger());
            c.layout = static_cast<std::size_t>(r["layout"].toInteger());
            c.curve = CurveFromArray(r["curve"].toArray());
            c.seed = static_cast<unsigned>(r["seed"].toInteger());
            if (r.contains("fold")) c.fold = static_cast<std::uint32_t>(r["fold"].toInteger());
            c.mse = FromBits(r["mse"]);
            c.epochs = static_cast<std::uint32_t>(r["epochs"].toInteger());
            if (r.contains("test_mse")) c.testMse = FromBits(r["test_mse"]);
            if (r.contains("best")) {
                const QJsonObject b = r["best"].toObject();
                TBestReport best{};
                best.validationMse = FromBits(b["validation_mse"]);
                best.step = static_cast<std::uint32_t>(b["step"].toInteger());
                best.mse = FromBits(b["mse"]);
                c.best = best;
            }
            // Only the saved file's bytes are kept, with no network built from them;
            // SaveBestNetwork later loads the one it needs.
            merged.networks[i] = QByteArray::fromBase64(r["network"].toString().toLatin1());
            filled[i] = true;
        }
    }
    // Every shard from 1 to count must have come; with no files count stays 0, this passes, and
    // the empty plan is refused below.
    for (unsigned n = 1; n <= count; ++n)
        if (!seen.contains(n)) throw Exception(Tr("TuneReport", "shard %1 of %2 is missing").arg(n).arg(count));
    // filled guards against runs that no shard held, and an empty plan is refused as well.
    if (merged.runs.empty() || std::find(filled.begin(), filled.end(), false) != filled.end())
        throw Exception(Tr("TuneReport", "the shards do not hold the whole plan"));
    return merged;
}
