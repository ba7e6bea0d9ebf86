#include "TuneShards.h"

#include "Errors.h"
#include "Translation.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <bit>
#include <charconv>
#include <set>
#include <string_view>

namespace {

// Floats travel in shard files as their bits: exact, and not-a-number too.
qint64 Bits(float value) { return std::bit_cast<std::uint32_t>(value); }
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
    const QTemporaryDir folder;
    if (!folder.isValid()) throw Exception(Tr("TuneShards", "cannot make a temporary folder"));
    const QString path = folder.filePath("run.net");
    net.SaveToFile(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw Exception(Tr("TuneShards", "cannot read %1").arg(path));
    return file.readAll();
}

std::optional<TShard> ParseShard(const std::string& text)
{
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos) return std::nullopt;
    TShard shard;
    const auto number = [](std::string_view part, unsigned& value) {
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        return error == std::errc() && end == part.data() + part.size() && !part.empty();
    };
    const std::string_view all(text);
    if (!number(all.substr(0, slash), shard.shard) || !number(all.substr(slash + 1), shard.count)) return std::nullopt;
    if (shard.count == 0 || shard.shard == 0 || shard.shard > shard.count) return std::nullopt;
    return shard;
}

QByteArray ShardBytes(const TTuneResults& results)
{
    const TShard shard = results.shard.value_or(TShard{});
    QJsonArray runs;
    for (const std::size_t i : results.shardRuns) {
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
        if (c.hidden) run.insert("hidden", static_cast<qint64>(*c.hidden));
        if (c.fold) run.insert("fold", static_cast<qint64>(*c.fold));
        if (c.testMse) run.insert("test_mse", Bits(*c.testMse));
        if (c.best)
            run.insert("best", QJsonObject{{"validation_mse", Bits(c.best->validationMse)},
                                           {"step", static_cast<qint64>(c.best->step)},
                                           {"mse", Bits(c.best->mse)}});
        runs.append(run);
    }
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
                                {"runs", runs}};
    return QJsonDocument(shardFile).toJson(QJsonDocument::Compact) + '\n';
}

TTuneResults MergeShards(const std::vector<TShardFile>& files)
{
    TTuneResults merged;
    QString plan;
    unsigned count = 0;
    std::set<unsigned> seen;
    std::vector<bool> filled;
    for (const TShardFile& file : files) {
        const QString& shown = file.name;
        const QJsonObject shard = QJsonDocument::fromJson(file.bytes).object();
        const QJsonValue version = shard["tovrim_tune_shard"];
        if (!version.isDouble()) throw Exception(Tr("TuneShards", "%1 is no shard file of tune").arg(shown));
        if (version.toInteger() != ShardVersion)
            throw Exception(Tr("TuneShards", "%1 is a shard file of another version of tune (%2, this one reads %3): "
                                             "make the shards again with this tovrim-cli")
                                .arg(shown, QString::number(version.toInteger()), QString::number(ShardVersion)));
        const unsigned number = static_cast<unsigned>(shard["shard"].toInteger());
        if (plan.isEmpty()) {
            plan = shard["plan"].toString();
            count = static_cast<unsigned>(shard["shards"].toInteger());
            merged.runs.resize(static_cast<std::size_t>(shard["plan_runs"].toInteger()));
            merged.networks.resize(merged.runs.size());
            filled.assign(merged.runs.size(), false);
            merged.seeds = static_cast<unsigned>(shard["seeds"].toInteger());
            merged.folds = static_cast<std::uint32_t>(shard["folds"].toInteger(1));
            merged.validated = shard["validated"].toBool();
            merged.tested = shard["tested"].toBool();
            merged.dataName = shard["data_name"].toString();
            merged.validationName = shard["validation_name"].toString();
            merged.epochs = static_cast<std::uint32_t>(shard["epochs"].toInteger());
            merged.sameStart = shard["same_start"].toBool();
        } else if (shard["plan"].toString() != plan || shard["shards"].toInteger() != count) {
            throw Exception(Tr("TuneShards", "%1 is a shard of another plan").arg(shown));
        }
        if (number < 1 || number > count)
            throw Exception(Tr("TuneShards", "%1 is no shard file of tune").arg(shown));
        if (!seen.insert(number).second) throw Exception(Tr("TuneShards", "shard %1 given twice (%2)").arg(number).arg(shown));
        const std::vector<std::size_t> expected = ShardRuns(merged.runs.size(), number, count);
        const QJsonArray runs = shard["runs"].toArray();
        if (runs.size() != static_cast<qsizetype>(expected.size()))
            throw Exception(Tr("TuneShards", "%1 does not hold its shard's runs").arg(shown));
        for (qsizetype k = 0; k < runs.size(); ++k) {
            const QJsonObject r = runs[k].toObject();
            const auto i = static_cast<std::size_t>(r["index"].toInteger());
            if (i != expected[static_cast<std::size_t>(k)])
                throw Exception(Tr("TuneShards", "%1 does not hold its shard's runs").arg(shown));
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
            merged.networks[i] = QByteArray::fromBase64(r["network"].toString().toLatin1());
            c.state = TRunState::Trained;
            filled[i] = true;
        }
    }
    for (unsigned n = 1; n <= count; ++n)
        if (!seen.contains(n)) throw Exception(Tr("TuneShards", "shard %1 of %2 is missing").arg(n).arg(count));
    if (merged.runs.empty() || std::find(filled.begin(), filled.end(), false) != filled.end())
        throw Exception(Tr("TuneShards", "the shards do not hold the whole plan"));
    return merged;
}

TTuneResults MergeShards(const std::vector<QString>& paths)
{
    std::vector<TShardFile> files;
    for (const QString& path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) throw Exception(Tr("TuneShards", "cannot read %1").arg(path));
        files.push_back({path, file.readAll()});
    }
    return MergeShards(files);
}
