/*
 * Writes a tune shard's results as a JSON file and merges a full set of such files back into the
 * whole plan's results. ShardBytes puts the plan's head (version, fingerprint, sizes, and the
 * layouts, algorithms, functions and seed the plan is made of) beside the shard's own runs, with
 * floats stored as their bits. MergeShards checks every file's head against the first file's and
 * bounds the declared plan size by the files' bytes and run counts. PlanOf then rebuilds the plan
 * through TunePlan, and ReadRun checks each stored run against its place in that plan. ParseShard
 * reads the "k/n" text that names a shard.
 */
#include "TuneShards.h"

#include "NetworkBytes.h"
#include "Errors.h"
#include "Translation.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <set>
#include <string_view>

namespace {

// Floats travel in shard files as their bits: exact, and not-a-number too.
qint64 Bits(float value) { return std::bit_cast<std::uint32_t>(value); }
// The bits travel as a whole number below 2^32, exact in a JSON double; toInteger reads it back,
// and the cast restores the same 32 bits.
float FromBits(const QJsonValue& value) { return std::bit_cast<float>(static_cast<std::uint32_t>(value.toInteger())); }

// The shard files' version: a file of another is refused, not read into other results. 2: the
// runs' curves and the chart's title; 3: what the plan is made of (its layouts, algorithms,
// hidden functions and first seed), against which a merge checks every run.
constexpr int ShardVersion = 3;

// A curve's points: [epoch, mse] each, [epoch, mse, validation mse, 1 where best] where validated.
QJsonArray CurveArray(const std::vector<TCurvePoint>& curve)
{
    QJsonArray points;
    for (const TCurvePoint& p : curve) {
        // Epoch and training error come first; the validation error and the best flag are added
        // only where the point has a validation error, so points carry two or four entries.
        QJsonArray point{static_cast<qint64>(p.epoch), Bits(p.mse)};
        if (p.validationMse) {
            point.append(Bits(*p.validationMse));
            point.append(p.best ? 1 : 0);
        }
        points.append(point);
    }
    return points;
}

std::vector<TCurvePoint> CurveFromArray(const QJsonArray& points)
{
    std::vector<TCurvePoint> curve;
    for (const QJsonValue& value : points) {
        const QJsonArray point = value.toArray();
        TCurvePoint p;
        p.epoch = point[0].toInteger();
        p.mse = FromBits(point[1]);
        // Points with fewer than four entries get no validation error, as CurveArray writes them.
        if (point.size() >= 4) {
            p.validationMse = FromBits(point[2]);
            // Only a stored 1 marks a point as best.
            p.best = point[3].toInteger() == 1;
        }
        curve.push_back(p);
    }
    return curve;
}

QString NoShardFile(const QString& shown) { return Tr("TuneShards", "%1 is no shard file of tune").arg(shown); }

// The largest count that a shard file may declare: exact in a JSON number, and a size_t.
constexpr std::uint64_t MaxCount = std::uint64_t(1) << 53;

// A count in a shard file: a whole number from 0 to limit, or none.
std::optional<std::uint64_t> Count(const QJsonValue& value, std::uint64_t limit)
{
    // A count must be a JSON number; strings and missing values give none.
    if (!value.isDouble()) return std::nullopt;
    const double d = value.toDouble();
    // Negative, not-a-number, over-limit or fractional values give none: 3.0 reads as 3, while 3.5
    // and -1 give none. With limits up to MaxCount, every accepted value is exact.
    if (!(d >= 0) || d > static_cast<double>(limit) || d != std::floor(d)) return std::nullopt;
    return static_cast<std::uint64_t>(d);
}

// How many runs ShardRuns gives, without making them.
std::uint64_t ShardRunCount(std::uint64_t runs, unsigned shard, std::uint64_t count)
{
    // Example: 10 runs, shard 3 of 4 gives (10 - 3) / 4 + 1 = 2. With fewer runs than the shard's
    // number, the shard holds none.
    return runs < shard ? 0 : (runs - shard) / count + 1;
}

// a * b, or MaxCount + 1 where that is more.
std::uint64_t Times(std::uint64_t a, std::uint64_t b)
{
    // The division tests for overflow before multiplying: with a = 3 and b = 2^52, b exceeds (2^53
    // + 1) / 3, so MaxCount + 1 is returned instead of a product. When a is 0, the result is 0.
    if (a != 0 && b > (MaxCount + 1) / a) return MaxCount + 1;
    return std::min(a * b, MaxCount + 1);
}

// A layout's name as TuneSession makes it: its layers' sizes joined by '-'; the number of layers.
std::optional<std::size_t> LayersOf(const QString& name)
{
    // Two or more sizes, each 1 to 9 digits without a leading zero, joined by single dashes.
    // "2-3-1" matches and gives 3 layers; "2", "02-1" and "2--1" do not match.
    static const QRegularExpression sizes(QStringLiteral("^[1-9][0-9]{0,8}(-[1-9][0-9]{0,8})+$"));
    if (!sizes.match(name).hasMatch()) return std::nullopt;
    return static_cast<std::size_t>(name.count('-') + 1);
}

// The whole plan from a shard file's head (checked to make planRuns runs), its runs not started.
TTuneResults PlanOf(const QJsonObject& head, const QString& shown, std::uint64_t planRuns)
{
    TTuneResults plan;
    // A missing or non-array key reads as an empty array. That is refused below for layouts and
    // algorithms, but an empty list of hidden functions is allowed.
    const QJsonArray layouts = head["layouts"].toArray(), algorithms = head["algorithms"].toArray(),
                     functions = head["hidden_functions"].toArray();
    // The first seed and the seed count must fit an unsigned; folds must fit a 32-bit count.
    const std::optional<std::uint64_t> seed = Count(head["seed"], UINT_MAX), seeds = Count(head["seeds"], UINT_MAX),
                                       folds = Count(head["folds"], UINT32_MAX);
    // The last seed, seed + seeds - 1, must also fit: a seed of UINT_MAX with seeds 2 is refused.
    // Zero seeds or zero folds would make an empty plan.
    if (layouts.isEmpty() || algorithms.isEmpty() || !seed || !seeds || *seeds == 0 || *seed + *seeds - 1 > UINT_MAX ||
        !folds || *folds == 0)
        throw Exception(NoShardFile(shown));
    for (const QJsonValue& value : layouts) {
        const QJsonObject layout = value.toObject();
        const QString name = layout["name"].toString();
        const bool hidden = layout["hidden"].toBool();
        // A network given is one layout without a name; layouts made from sizes have theirs.
        const std::optional<std::size_t> layers = LayersOf(name);
        // Both keys must have their JSON types. A name made of sizes must carry a hidden flag that
        // matches having more than two layers. Any other name must be empty and belong to the only
        // layout, as a given network's does.
        if (!layout["hidden"].isBool() || !layout["name"].isString() ||
            (layers ? hidden != (*layers > 2) : !name.isEmpty() || layouts.size() > 1))
            throw Exception(NoShardFile(shown));
        plan.layouts.push_back({name.toStdString(), hidden});
    }
    for (const QJsonValue& value : algorithms) {
        // Algorithm numbers from 0 up to SARPROP's value.
        const std::optional<std::uint64_t> a = Count(value, static_cast<int>(TFann_train_enum::FANN_TRAIN_SARPROP));
        if (!a) throw Exception(NoShardFile(shown));
        plan.algorithms.push_back(static_cast<TFann_train_enum>(*a));
    }
    for (const QJsonValue& value : functions) {
        // Hidden function numbers from 0 up to FANN_COS's value.
        const std::optional<std::uint64_t> f = Count(value, static_cast<int>(TFann_activationfunc_enum::FANN_COS));
        if (!f) throw Exception(NoShardFile(shown));
        plan.hidden.push_back(static_cast<TFann_activationfunc_enum>(*f));
    }
    // Its size by TunePlan's rule, before TunePlan makes it.
    std::uint64_t setups = 0;
    // Each layout adds its algorithms times the hidden functions, or times one where it has no
    // hidden layer or no functions are listed, saturating at MaxCount + 1. Example: layouts
    // "2-3-1" and "2-1" with 2 algorithms and 3 functions give 6 + 2 = 8 set-ups.
    for (const TTuneLayout& layout : plan.layouts)
        setups = std::min(setups + Times(plan.algorithms.size(), layout.hidden && !plan.hidden.empty()
                                                                     ? plan.hidden.size()
                                                                     : 1),
                          MaxCount + 1);
    // With 2 seeds and 3 folds, those 8 set-ups make 48 runs, which must equal plan_runs. The
    // check comes before TunePlan builds anything, and planRuns is already bounded by the files'
    // bytes.
    const std::uint64_t size = Times(Times(setups, *seeds), *folds);
    if (size != planRuns)
        throw Exception(Tr("TuneShards", "%1 declares a plan of %2 runs where its set-ups, seeds and folds make %3")
                            .arg(shown, QString::number(planRuns), QString::number(size)));
    // These casts stay within the ranges that Count checked above.
    plan.seed = static_cast<unsigned>(*seed);
    plan.seeds = static_cast<unsigned>(*seeds);
    plan.folds = static_cast<std::uint32_t>(*folds);
    // TunePlan rebuilds the runs in canonical order, none started, for ReadRun to check each
    // file's runs against.
    plan.runs = TunePlan(plan.layouts, plan.algorithms, plan.hidden, plan.seed, plan.seeds, plan.folds);
    // The rest of the head is read without refusal: absent or mistyped values become false, an
    // empty name, or zero epochs.
    plan.validated = head["validated"].toBool();
    plan.tested = head["tested"].toBool();
    plan.dataName = head["data_name"].toString();
    plan.validationName = head["validation_name"].toString();
    plan.epochs = static_cast<std::uint32_t>(Count(head["epochs"], UINT32_MAX).value_or(0));
    plan.sameStart = head["same_start"].toBool();
    return plan;
}

// Floats compared as they travel: by their bits.
bool SameBits(const QJsonValue& value, float f) { return value.isDouble() && value.toInteger() == Bits(f); }

// Reads run i of a shard file into c, the plan's run i, refusing a run that is not the plan's or
// whose results disagree with its curve.
void ReadRun(const QJsonObject& r, TTuneCandidate& c, const TTuneResults& plan, const QString& shown, std::size_t i)
{
    // The label names the run in messages, with folds shown from 1: fold 0 appears as "fold 1".
    QString label = Tr("TuneShards", "%1, seed %2").arg(QString::fromStdString(c.name), QString::number(c.seed));
    if (c.fold) label = Tr("TuneShards", "%1, fold %2").arg(label, QString::number(*c.fold + 1));
    // Every refusal throws, which stops the whole merge.
    const auto refuse = [&](const QString& reason) {
        throw Exception(Tr("TuneShards", "%1: run %2 (%3) disagrees with the plan: %4")
                            .arg(shown, QString::number(i), label, reason));
    };
    // The name must be a JSON string equal to the plan's.
    if (r["candidate"].toString().toStdString() != c.name || !r["candidate"].isString())
        refuse(Tr("TuneShards", "its name is not the plan's"));
    // Missing numbers read as -1 and so never match. A hidden function must be present exactly
    // where the plan's run has one, and equal to it.
    if (r["algorithm"].toInteger(-1) != static_cast<int>(c.algorithm) ||
        r.contains("hidden") != c.hidden.has_value() ||
        (c.hidden && r["hidden"].toInteger(-1) != static_cast<int>(*c.hidden)))
        refuse(Tr("TuneShards", "its algorithm or hidden function is not the plan's"));
    // The set-up and layout indices must equal the ones the plan gives this run.
    if (r["setup"].toInteger(-1) != static_cast<qint64>(c.setup) || r["layout"].toInteger(-1) != static_cast<qint64>(c.layout))
        refuse(Tr("TuneShards", "its set-up is not the plan's"));
    if (r["seed"].toInteger(-1) != static_cast<qint64>(c.seed)) refuse(Tr("TuneShards", "its seed is not the plan's"));
    // A fold must be present exactly when the plan's run has one, and equal to it.
    if (r.contains("fold") != c.fold.has_value() || (c.fold && r["fold"].toInteger(-1) != static_cast<qint64>(*c.fold)))
        refuse(Tr("TuneShards", "its fold is not the plan's"));
    // A missing curve reads as empty and is refused next.
    c.curve = CurveFromArray(r["curve"].toArray());
    if (c.curve.empty()) refuse(Tr("TuneShards", "it has no learning curve"));
    // The run's error is the last epoch's, which its curve ends with.
    if (!SameBits(r["mse"], c.curve.back().mse)) refuse(Tr("TuneShards", "its error is not its curve's last point"));
    // Taken from the curve point, whose bits the stored error was just checked to equal.
    c.mse = c.curve.back().mse;
    // Missing or out-of-range epochs read as 0.
    c.epochs = static_cast<std::uint32_t>(Count(r["epochs"], UINT32_MAX).value_or(0));
    // A validated run has no best report where no validation error was a number.
    if (r.contains("test_mse") != plan.tested || (r.contains("best") && !plan.validated))
        refuse(Tr("TuneShards", "its errors are not on the plan's data sets"));
    // The check above makes the test error present exactly when the plan is tested.
    if (plan.tested) c.testMse = FromBits(r["test_mse"]);
    if (r.contains("best")) {
        // The best report is the curve's point marked best, with the same errors.
        const QJsonObject b = r["best"].toObject();
        // The first point flagged best is taken. The report must give that point's epoch as its
        // step and carry bit-identical validation and training errors.
        const auto marked = std::find_if(c.curve.begin(), c.curve.end(), [](const TCurvePoint& p) { return p.best; });
        if (marked == c.curve.end() || !marked->validationMse || b["step"].toInteger(-1) != marked->epoch ||
            !SameBits(b["validation_mse"], *marked->validationMse) || !SameBits(b["mse"], marked->mse))
            refuse(Tr("TuneShards", "its best validation report is not on its curve"));
        // The best report is rebuilt from the marked curve point, whose errors the file's report
        // was just checked to match.
        c.best = TBestReport{static_cast<std::uint32_t>(marked->epoch), marked->mse, *marked->validationMse, nullptr};
    }
}

} // namespace

std::optional<TShard> ParseShard(const std::string& text)
{
    // The text must contain a slash: "3/8" gives shard 3 of 8.
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos) return std::nullopt;
    TShard shard;
    const auto number = [](std::string_view part, unsigned& value) {
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // Each part must be a whole decimal number that fits an unsigned and fills the part
        // completely: "3/", "/8", "3/8x" and "+3/8" all fail, as does a part too large for
        // unsigned.
        return error == std::errc() && end == part.data() + part.size() && !part.empty();
    };
    const std::string_view all(text);
    if (!number(all.substr(0, slash), shard.shard) || !number(all.substr(slash + 1), shard.count)) return std::nullopt;
    // Shard numbers run from 1 to the count, so "0/8", "9/8" and "3/0" are refused.
    if (shard.count == 0 || shard.shard == 0 || shard.shard > shard.count) return std::nullopt;
    return shard;
}

QByteArray ShardBytes(const TTuneResults& results)
{
    const TShard shard = results.shard.value_or(TShard{});
    QJsonArray runs;
    // Only the shard's own runs are written, each with its plan index, which MergeShards checks
    // against ShardRuns.
    for (const std::size_t i : results.shardRuns) {
        const TTuneCandidate& c = results.runs[i];
        // Floats are written as bits. The network is written as its saved file in Base64, which
        // MergeShards keeps for the run as bytes.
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
        // Optional parts are written only where present, because ReadRun tests their presence
        // against the plan.
        if (c.hidden) run.insert("hidden", static_cast<qint64>(*c.hidden));
        if (c.fold) run.insert("fold", static_cast<qint64>(*c.fold));
        if (c.testMse) run.insert("test_mse", Bits(*c.testMse));
        if (c.best)
            run.insert("best", QJsonObject{{"validation_mse", Bits(c.best->validationMse)},
                                           {"step", static_cast<qint64>(c.best->step)},
                                           {"mse", Bits(c.best->mse)}});
        runs.append(run);
    }
    // What the plan is made of, from which PlanOf remakes the plan and checks its size.
    QJsonArray layouts, algorithms, functions;
    for (const TTuneLayout& layout : results.layouts)
        layouts.append(QJsonObject{{"name", QString::fromStdString(layout.name)}, {"hidden", layout.hidden}});
    for (const TFann_train_enum a : results.algorithms) algorithms.append(static_cast<int>(a));
    for (const TFann_activationfunc_enum f : results.hidden) functions.append(static_cast<int>(f));
    // Every key except shard and runs forms the head that MergeShards compares across files, so
    // all shards of one plan must write identical values here, the fingerprint included.
    const QJsonObject shardFile{{"tovrim_tune_shard", ShardVersion},
                                {"plan", QString::fromStdString(results.fingerprint)},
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
                                {"layouts", layouts},
                                {"algorithms", algorithms},
                                {"hidden_functions", functions},
                                {"seed", static_cast<qint64>(results.seed)},
                                {"runs", runs}};
    // Compact JSON holds no line breaks, so the file is one line ended by a newline.
    return QJsonDocument(shardFile).toJson(QJsonDocument::Compact) + '\n';
}

TTuneResults MergeShards(const std::vector<TShardFile>& files)
{
    // First every file's head: its version, plan and shard, and the plan's size against what the
    // file holds, before anything is sized by what a file declares.
    struct TRead {
        const TShardFile* file;
        QJsonObject shard;
        unsigned number;
    };
    // Files whose heads passed, with their shard numbers, kept for the second pass.
    std::vector<TRead> read;
    QJsonObject plan;  // the first file's head: every other file's must be the same
    // planRuns and count come from the first file; seen catches a shard number given twice.
    std::uint64_t planRuns = 0, count = 0;
    std::set<unsigned> seen;
    for (const TShardFile& file : files) {
        const QString& shown = file.name;
        // Bytes that are not a JSON object give an empty object, which fails the version check
        // below.
        QJsonObject shard = QJsonDocument::fromJson(file.bytes).object();
        const QJsonValue version = shard["tovrim_tune_shard"];
        if (!version.isDouble()) throw Exception(NoShardFile(shown));
        if (version.toInteger() != ShardVersion)
            throw Exception(Tr("TuneShards", "%1 is a shard file of another version of tune (%2, this one reads %3): "
                                             "make the shards again with this tovrim-cli")
                                .arg(shown, QString::number(version.toInteger()), QString::number(ShardVersion)));
        const std::optional<std::uint64_t> number = Count(shard["shard"], UINT_MAX);
        // The head is the file without its shard number and its runs.
        QJsonObject head = shard;
        head.remove("shard");
        head.remove("runs");
        if (plan.isEmpty()) {
            // Only the first file's counts are read; the later files match them through the head
            // comparison. plan_runs is capped at MaxCount.
            const std::optional<std::uint64_t> shards = Count(shard["shards"], UINT_MAX);
            const std::optional<std::uint64_t> runs = Count(shard["plan_runs"], MaxCount);
            if (!shards || *shards == 0 || !runs) throw Exception(NoShardFile(shown));
            plan = head;
            count = *shards;
            planRuns = *runs;
        } else if (head != plan) {
            throw Exception(Tr("TuneShards", "%1 is a shard of another plan").arg(shown));
        }
        if (!number || *number < 1 || *number > count) throw Exception(NoShardFile(shown));
        if (!seen.insert(static_cast<unsigned>(*number)).second)
            throw Exception(Tr("TuneShards", "shard %1 given twice (%2)").arg(*number).arg(shown));
        // A shard of N holds every Nth run: each at least a byte of its file.
        const std::uint64_t held = ShardRunCount(planRuns, static_cast<unsigned>(*number), count);
        // This bounds planRuns by the file's size before PlanOf and TunePlan build vectors of that
        // length.
        if (held > static_cast<std::uint64_t>(file.bytes.size()))
            throw Exception(Tr("TuneShards", "%1 declares a plan of %2 runs, more than its %3 bytes can hold")
                                .arg(shown, QString::number(planRuns), QString::number(file.bytes.size())));
        // A missing runs key counts as 0 runs.
        const qsizetype runs = shard["runs"].toArray().size();
        if (static_cast<std::uint64_t>(runs) != held)
            throw Exception(Tr("TuneShards", "%1 holds %2 runs where shard %3 of %4 of a plan of %5 runs has %6")
                                .arg(shown, QString::number(runs), QString::number(*number), QString::number(count),
                                     QString::number(planRuns), QString::number(held)));
        read.push_back({&file, std::move(shard), static_cast<unsigned>(*number)});
    }
    // Every shard once: as many files as shards.
    for (unsigned n = 1; n <= count; ++n)
        if (!seen.contains(n)) throw Exception(Tr("TuneShards", "shard %1 of %2 is missing").arg(n).arg(count));
    // With no files, count stays 0 and read is empty here; a plan of 0 runs leaves nothing to
    // merge.
    if (read.empty() || planRuns == 0) throw Exception(Tr("TuneShards", "the shards do not hold the whole plan"));

    // The plan made again from what the files say it is made of; planRuns is now bounded by the
    // runs that the files hold.
    TTuneResults merged = PlanOf(plan, read.front().file->name, planRuns);
    // networks runs parallel to runs and is filled by plan index.
    merged.networks.resize(merged.runs.size());
    // filled marks every plan index that some file supplied.
    std::vector<bool> filled(merged.runs.size(), false);
    for (const TRead& r : read) {
        const QString& shown = r.file->name;
        // These are the indices ShardRuns gives this shard; the file's k-th run must carry the
        // k-th of them. The first pass checked that their count equals the length of the runs
        // array.
        const std::vector<std::size_t> expected = ShardRuns(merged.runs.size(), r.number, r.shard["shards"].toInteger());
        const QJsonArray runs = r.shard["runs"].toArray();
        for (qsizetype k = 0; k < runs.size(); ++k) {
            const QJsonObject run = runs[k].toObject();
            // The index must be a whole number no greater than MaxCount and equal to the expected
            // index.
            const std::optional<std::uint64_t> i = Count(run["index"], MaxCount);
            if (!i || *i != expected[static_cast<std::size_t>(k)])
                throw Exception(Tr("TuneShards", "%1 does not hold its shard's runs").arg(shown));
            // The index came from ShardRuns over merged.runs, so it lies within the plan.
            TTuneCandidate& c = merged.runs[*i];
            ReadRun(run, c, merged, shown, *i);
            // The saved network is decoded from Base64 and kept as bytes for the run's index.
            merged.networks[*i] = QByteArray::fromBase64(run["network"].toString().toLatin1());
            // Only runs that passed ReadRun are marked trained and filled.
            c.state = TRunState::Trained;
            filled[*i] = true;
        }
    }
    // Any plan index left unfilled refuses the merge.
    if (std::find(filled.begin(), filled.end(), false) != filled.end())
        throw Exception(Tr("TuneShards", "the shards do not hold the whole plan"));
    return merged;
}

TTuneResults MergeShards(const std::vector<QString>& paths)
{
    std::vector<TShardFile> files;
    for (const QString& path : paths) {
        QFile file(path);
        // The first path that cannot be opened stops the merge; every file is read whole before
        // any is parsed.
        if (!file.open(QIODevice::ReadOnly)) throw Exception(Tr("TuneShards", "cannot read %1").arg(path));
        files.push_back({path, file.readAll()});
    }
    return MergeShards(files);
}
