// tune over several seeds and layouts, and the same plan trained as shards and merged.

#include "CliRunner.h"
#include "TestFiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace {

const char* const Validation = "4 2 1\n0.1 0.2\n0.3\n0.25 0.25\n0.5\n0.4 0.1\n0.5\n0.05 0.3\n0.35\n";

double Mean(const std::vector<double>& v)
{
    double sum = 0.0;
    for (const double x : v) sum += x;
    return sum / static_cast<double>(v.size());
}

double Deviation(const std::vector<double>& v)
{
    const double mean = Mean(v);
    double squares = 0.0;
    for (const double x : v) squares += (x - mean) * (x - mean);
    return std::sqrt(squares / static_cast<double>(v.size() - 1));
}

// The table's rows split at blanks, the header and the closing line left out.
std::vector<QStringList> Rows(const QByteArray& out)
{
    std::vector<QStringList> rows;
    QStringList lines = QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts);
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) rows.push_back(lines[i].split(' ', Qt::SkipEmptyParts));
    return rows;
}

// Trains plan as count shards into folder's s1.json ... and merges them (the table from the shards
// in another order): the merge must print, save and draw byte for byte what the unsharded plan does.
void ExpectShardsMergeAsUnsharded(const testfiles::Folder& folder, const QStringList& plan, int count,
                                  QStringList& shards)
{
    const QString whole = folder.Path("whole.net"), merged = folder.Path("merged.net");
    const Result table = Cli(plan + QStringList{"-o", whole, "--chart", folder.Path("whole.svg")});
    const Result json = Cli(plan + QStringList{"--json", "--chart", folder.Path("whole.png")});
    ASSERT_EQ(table.code, 0) << table.err.toStdString();
    ASSERT_EQ(json.code, 0) << json.err.toStdString();
    for (int n = 1; n <= count; ++n) {
        shards << folder.Path(QString("s%1.json").arg(n));
        const Result shard = Cli(plan + QStringList{"--shard", QString("%1/%2").arg(n).arg(count), "--shard-out",
                                                    shards.back()});
        ASSERT_EQ(shard.code, 0) << shard.err.toStdString();
        EXPECT_TRUE(shard.out.isEmpty());
    }
    QStringList shuffled = shards;
    std::rotate(shuffled.begin(), shuffled.end() - 1, shuffled.end());
    const Result mergedTable =
        Cli(QStringList{"tune-merge"} + shuffled + QStringList{"-o", merged, "--chart", folder.Path("merged.svg")});
    const Result mergedJson =
        Cli(QStringList{"tune-merge", "--json"} + shards + QStringList{"--chart", folder.Path("merged.png")});
    ASSERT_EQ(mergedTable.code, 0) << mergedTable.err.toStdString();
    EXPECT_EQ(mergedTable.out, table.out);
    EXPECT_EQ(mergedJson.out, json.out);
    EXPECT_FALSE(Contents(whole).isEmpty());
    EXPECT_EQ(Contents(merged), Contents(whole));
    for (const QString format : {"svg", "png"}) {
        SCOPED_TRACE(format.toStdString());
        EXPECT_FALSE(Contents(folder.Path("whole." + format)).isEmpty());
        EXPECT_EQ(Contents(folder.Path("merged." + format)), Contents(folder.Path("whole." + format)));
    }
}

// A layout without hidden layers has no hidden function to vary: it trains once per algorithm;
// the JSON names each run's algorithm and hidden function as the options do.
TEST(TovrimCliTune, HiddenFunctionsVaryOnlyWhereThereAreHiddenLayers)
{
    const testfiles::Folder folder;
    const QString data = folder.Path("sums.data");
    ASSERT_EQ(Cli({"make-data", data}).code, 0);
    const Result json = Cli({"tune", data, "--layers", "2", "1", "--layers", "2", "3", "1", "--hidden-functions",
                             "sigmoid,elliot", "--algorithms", "rprop,batch", "--epochs", "5", "--json"});
    ASSERT_EQ(json.code, 0) << json.err.toStdString();
    std::set<QString> names;
    for (const QJsonValue run : QJsonDocument::fromJson(json.out).array()) {
        const QString name = run["candidate"].toString(), algorithm = run["algorithm"].toString();
        const QString expected = name.startsWith("2-1 ") ? "2-1 " + algorithm
                                                         : "2-3-1 " + algorithm + " " + run["hidden_function"].toString();
        EXPECT_EQ(name, expected);
        EXPECT_EQ(run.toObject().contains("hidden_function"), !name.startsWith("2-1 ")) << name.toStdString();
        names.insert(name);
    }
    EXPECT_EQ(names, (std::set<QString>{"2-1 rprop", "2-1 batch", "2-3-1 rprop sigmoid", "2-3-1 rprop elliot",
                                        "2-3-1 batch sigmoid", "2-3-1 batch elliot"}));
}

// Every set-up trains from each seed; a row's mean and standard deviation are those of its runs
// in the JSON, the rows ascend by the mean validation error that ranks them, and the saved
// network is what a tune of the best set-up alone from the seed named gives.
TEST(TovrimCliTune, SeedsGiveEachSetupsSpreadAndTheBestRunsNetwork)
{
    const testfiles::Folder folder;
    const QString data = folder.Path("sums.data");
    ASSERT_EQ(Cli({"make-data", data}).code, 0);
    const QString validation = folder.Write("v.data", Validation);
    const QStringList tune{"tune", data, "--layers", "2", "3", "1", "--layers", "2", "1", "--seed", "5", "--seeds", "3",
                           "--algorithms", "rprop,sarprop", "--epochs", "60", "--validate", validation};
    const Result json = Cli(tune + QStringList{"--json"});
    ASSERT_EQ(json.code, 0) << json.err.toStdString();
    std::map<QString, std::vector<double>> mse, validated;
    std::map<QString, std::vector<int>> seeds;
    const QJsonArray runs = QJsonDocument::fromJson(json.out).array();
    ASSERT_EQ(runs.size(), 12);
    for (const QJsonValue run : runs) {
        const QString name = run["candidate"].toString();
        mse[name].push_back(run["mse"].toDouble());
        validated[name].push_back(run["validation_mse"].toDouble());
        seeds[name].push_back(run["seed"].toInt());
    }
    ASSERT_EQ(seeds.size(), 4u);
    for (auto& [name, s] : seeds) {
        std::sort(s.begin(), s.end());
        EXPECT_EQ(s, (std::vector<int>{5, 6, 7})) << name.toStdString();
    }

    const QString best = folder.Path("best.net");
    const Result table = Cli(tune + QStringList{"-o", best});
    ASSERT_EQ(table.code, 0) << table.err.toStdString();
    const std::vector<QStringList> rows = Rows(table.out);
    ASSERT_EQ(rows.size(), 4u) << table.out.toStdString();
    double previous = -1.0;
    for (const QStringList& row : rows) {
        // "2-3-1 rprop  mse-mean mse-sd validation-mean validation-sd best-seed"
        ASSERT_EQ(row.size(), 7) << row.join(' ').toStdString();
        const QString name = row[0] + " " + row[1];
        ASSERT_TRUE(mse.contains(name)) << name.toStdString();
        EXPECT_NEAR(row[2].toDouble(), Mean(mse[name]), 1e-5 * Mean(mse[name]) + 1e-9) << name.toStdString();
        EXPECT_NEAR(row[3].toDouble(), Deviation(mse[name]), 1e-5 * Mean(mse[name]) + 1e-9) << name.toStdString();
        EXPECT_NEAR(row[4].toDouble(), Mean(validated[name]), 1e-5 * Mean(validated[name]) + 1e-9);
        EXPECT_NEAR(row[5].toDouble(), Deviation(validated[name]), 1e-5 * Mean(validated[name]) + 1e-9);
        EXPECT_GE(row[4].toDouble(), previous);
        previous = row[4].toDouble();
    }
    // The JSON's first run is the best set-up's best run; the table names its seed.
    const QString bestName = runs[0]["candidate"].toString();
    const QString bestSeed = QString::number(runs[0]["seed"].toInt());
    EXPECT_EQ(rows[0][0] + " " + rows[0][1], bestName);
    EXPECT_EQ(rows[0][6], bestSeed);

    const QString single = folder.Path("single.net");
    QStringList alone{"tune", data, "--layers"};
    alone += bestName.section(' ', 0, 0).split('-');
    alone += QStringList{"--seed", bestSeed, "--algorithms", bestName.section(' ', 1, 1), "--epochs", "60",
                         "--validate", validation, "-o", single};
    const Result one = Cli(alone);
    ASSERT_EQ(one.code, 0) << one.err.toStdString();
    EXPECT_FALSE(Contents(best).isEmpty());
    EXPECT_EQ(Contents(best), Contents(single));
}

// --folds k: every set-up and seed runs once on each fold; the table's held-out mean is that of
// its runs' validation errors, and a run is exactly a tune on the parts that split --folds writes
// with the same seed (trained on NAME-f-train.data, validated and stopped early on
// NAME-f-test.data): the same errors and epochs, and for the best run the same network file,
// whose error on the held-out part test gives.
TEST(TovrimCliTune, FoldsTrainOnTheOtherFoldsAndValidateOnTheHeldOutOne)
{
    const testfiles::Folder folder;
    const QString data = folder.Path("sums.data");
    ASSERT_EQ(Cli({"make-data", data}).code, 0);
    const QStringList tune{"tune", data, "--layers", "2", "3", "1", "--layers", "2", "1", "--seed", "3", "--seeds", "2",
                           "--folds", "4", "--algorithms", "rprop,quickprop", "--epochs", "300", "--patience", "3"};
    const Result json = Cli(tune + QStringList{"--json"});
    ASSERT_EQ(json.code, 0) << json.err.toStdString();
    const QJsonArray runs = QJsonDocument::fromJson(json.out).array();
    ASSERT_EQ(runs.size(), 2 * 2 * 2 * 4);
    std::map<QString, std::vector<double>> heldOut;
    std::map<std::pair<QString, int>, std::vector<int>> folds;
    bool stoppedEarly = false;
    for (const QJsonValue run : runs) {
        heldOut[run["candidate"].toString()].push_back(run["validation_mse"].toDouble());
        folds[{run["candidate"].toString(), run["seed"].toInt()}].push_back(run["fold"].toInt());
        stoppedEarly = stoppedEarly || run["epochs"].toInt() < 300;
    }
    EXPECT_TRUE(stoppedEarly) << "--patience stops no run";
    ASSERT_EQ(folds.size(), 8u);
    for (auto& [run, f] : folds) {
        std::sort(f.begin(), f.end());
        EXPECT_EQ(f, (std::vector<int>{1, 2, 3, 4})) << run.first.toStdString() << " seed " << run.second;
        EXPECT_TRUE(run.second == 3 || run.second == 4);
    }

    const QString best = folder.Path("best.net");
    const Result table = Cli(tune + QStringList{"-o", best});
    ASSERT_EQ(table.code, 0) << table.err.toStdString();
    const std::vector<QStringList> rows = Rows(table.out);
    ASSERT_EQ(rows.size(), 4u) << table.out.toStdString();
    double previous = -1.0;
    for (const QStringList& row : rows) {
        // "2-1 rprop  mse-mean mse-sd held-out-mean held-out-sd best-seed best-fold"
        ASSERT_EQ(row.size(), 8) << row.join(' ').toStdString();
        const std::vector<double>& errors = heldOut[row[0] + " " + row[1]];
        ASSERT_EQ(errors.size(), 8u) << row.join(' ').toStdString();
        EXPECT_NEAR(row[4].toDouble(), Mean(errors), 1e-5 * Mean(errors));
        EXPECT_NEAR(row[5].toDouble(), Deviation(errors), 1e-5 * Mean(errors));
        EXPECT_GE(row[4].toDouble(), previous);
        previous = row[4].toDouble();
    }
    EXPECT_EQ(rows[0][6], QString::number(runs[0]["seed"].toInt()));
    EXPECT_EQ(rows[0][7], QString::number(runs[0]["fold"].toInt()));

    const QString parts = folder.Path("part");
    ASSERT_EQ(Cli({"split", data, "--folds", "4", "--seed", "3", "-o", parts}).code, 0);
    // The best run and the worst, each again as a tune on its fold's files.
    for (const qsizetype k : {qsizetype(0), runs.size() - 1}) {
        const QJsonObject run = runs[k].toObject();
        SCOPED_TRACE(QJsonDocument(run).toJson().toStdString());
        const QString name = run["candidate"].toString();
        const QString fold = QString::number(run["fold"].toInt());
        const QString held = parts + "-" + fold + "-test.data", single = folder.Path("single.net");
        QStringList alone{"tune", parts + "-" + fold + "-train.data", "--layers"};
        alone += name.section(' ', 0, 0).split('-');
        alone += QStringList{"--seed", QString::number(run["seed"].toInt()), "--algorithms", name.section(' ', 1, 1),
                             "--epochs", "300", "--patience", "3", "--validate", held, "-o", single};
        const Result again = Cli(alone + QStringList{"--json"});
        ASSERT_EQ(again.code, 0) << again.err.toStdString();
        const QJsonObject one = QJsonDocument::fromJson(again.out).array()[0].toObject();
        for (const char* key : {"mse", "validation_mse", "best_epoch", "epochs"})
            EXPECT_EQ(one[key].toDouble(), run[key].toDouble()) << key;
        if (k != 0) continue;
        ASSERT_EQ(Cli(alone).code, 0);
        EXPECT_FALSE(Contents(best).isEmpty());
        EXPECT_EQ(Contents(best), Contents(single));
        const Result measured = Cli({"test", best, held, "--json"});
        ASSERT_EQ(measured.code, 0) << measured.err.toStdString();
        EXPECT_EQ(QJsonDocument::fromJson(measured.out).object()["mse"].toDouble(), run["validation_mse"].toDouble());
    }

    // k is 2 or more and at most the samples; the held-out fold is the validation set, so
    // --validate is not given with it, and --patience needs one of the two.
    const QStringList plain{"tune", data, "--layers", "2", "1", "--epochs", "5"};
    const QString kept = folder.Path("kept.net");
    const TCliCase cases[] = {
        {plain + QStringList{"--folds", "1", "-o", kept}, 2, "--folds"},
        {plain + QStringList{"--folds", "0", "-o", kept}, 2, "--folds"},
        {plain + QStringList{"--folds", "-3", "-o", kept}, 2, "--folds"},
        {plain + QStringList{"--folds", "two", "-o", kept}, 2, "--folds"},
        {plain + QStringList{"--folds", "122", "-o", kept}, 2, "121"},
        {plain + QStringList{"--folds", "3", "--validate", data, "-o", kept}, 2, "--validate"},
        {plain + QStringList{"--patience", "2", "-o", kept}, 2, "--patience"},
        {plain + QStringList{"--min-improvement", "0.1", "-o", kept}, 2, "--min-improvement"},
    };
    ExpectEach(cases, [&](const Result& r) {
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_FALSE(QFile::exists(kept));
    });
}

// A cross-validation trained as shards merges into what it gives unsharded, byte for byte; a
// shard of the same plan with other folds or another split seed is of another plan.
TEST(TovrimCliTune, FoldShardsMergeIntoWhatTheUnshardedTuneGives)
{
    const testfiles::Folder folder;
    const QString data = folder.Path("sums.data");
    ASSERT_EQ(Cli({"make-data", data}).code, 0);
    const QStringList plan{"tune", data, "--layers", "2", "3", "1", "--seeds", "2", "--folds", "3", "--algorithms",
                           "rprop,sarprop", "--epochs", "40", "--test", data, "--jobs", "2"};
    QStringList shards;
    ExpectShardsMergeAsUnsharded(folder, plan, 5, shards);
    if (HasFatalFailure()) return;

    for (const QStringList& change : {QStringList{"--folds", "4"}, QStringList{"--seed", "2"}}) {
        SCOPED_TRACE(change.join(' ').toStdString());
        QStringList other = plan;
        if (other.contains(change[0])) other[other.indexOf(change[0]) + 1] = change[1];
        else other += change;
        const QString foreign = folder.Path("foreign.json");
        ASSERT_EQ(Cli(other + QStringList{"--shard", "2/5", "--shard-out", foreign}).code, 0);
        const Result refused = Cli({"tune-merge", shards[0], foreign, shards[2], shards[3], shards[4]});
        EXPECT_EQ(refused.code, 1);
        EXPECT_TRUE(refused.err.contains("foreign.json")) << refused.err.toStdString();
    }
}

// A plan trained as 3 shards and merged prints and saves byte for byte what it gives unsharded;
// merging refuses a shard of another plan, a missing and a repeated one, and --shard takes
// only I/N with 1 <= I <= N.
TEST(TovrimCliTune, ShardsMergeIntoWhatTheUnshardedTuneGives)
{
    const testfiles::Folder folder;
    const QString data = folder.Path("sums.data");
    ASSERT_EQ(Cli({"make-data", data}).code, 0);
    const QString validation = folder.Write("v.data", Validation);
    const QStringList plan{"tune", data, "--layers", "2", "3", "1", "--seeds", "2", "--algorithms",
                           "rprop,sarprop,batch", "--hidden-functions", "sigmoid,elliot", "--epochs", "40",
                           "--validate", validation, "--jobs", "2"};
    QStringList shards;
    ExpectShardsMergeAsUnsharded(folder, plan, 3, shards);
    if (HasFatalFailure()) return;

    // A shard of the same layout trained longer belongs to another plan.
    const QString foreign = folder.Path("foreign.json");
    QStringList longer = plan;
    longer[longer.indexOf("40")] = "41";
    ASSERT_EQ(Cli(longer + QStringList{"--shard", "2/3", "--shard-out", foreign}).code, 0);
    const QString kept = folder.Path("kept.net");
    const QString beyond = folder.Write(
        "beyond.json", R"({"tovrim_tune_shard":3,"plan":"0","shard":4,"shards":3,"plan_runs":0,"runs":[]})");
    // A shard file of the first version (no curves): refused, naming the versions.
    QByteArray first = Contents(shards[0]);
    first.replace(R"("tovrim_tune_shard":3)", R"("tovrim_tune_shard":1)");
    const QString old = folder.Write("old.json", first.toStdString());
    const QString unnumbered = folder.Write("unnumbered.json", R"({"tovrim_tune_shard":"2"})");
    const TCliCase cases[] = {
        {{"tune-merge", beyond, "-o", kept}, 1, "beyond.json"},
        {{"tune-merge", old, shards[1], shards[2], "-o", kept}, 1, "old.json は別の版の tune のシャードファイルです（版 1、"},
        {{"tune-merge", shards[0], shards[1], unnumbered, "-o", kept}, 1, "unnumbered.json は tune のシャードファイルではありません"},
        {{"tune-merge", shards[0], foreign, shards[2], "-o", kept}, 1, "foreign.json"},
        {{"tune-merge", shards[0], shards[1], "-o", kept}, 1, "3"},
        {{"tune-merge", shards[0], shards[1], shards[1], shards[2], "-o", kept}, 1, "s2.json"},
        {{"tune-merge", data, "-o", kept}, 1, "sums.data"},
        {plan + QStringList{"--shard", "0/4", "--shard-out", foreign}, 2, "--shard"},
        {plan + QStringList{"--shard", "5/4", "--shard-out", foreign}, 2, "--shard"},
        {plan + QStringList{"--shard", "1/0", "--shard-out", foreign}, 2, "--shard"},
        {plan + QStringList{"--shard", "1", "--shard-out", foreign}, 2, "--shard"},
        {plan + QStringList{"--shard", "1/3"}, 2, "--shard-out"},
        {plan + QStringList{"--shard-out", foreign}, 2, "--shard-out"},
    };
    ExpectEach(cases, [&](const Result& r) {
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_FALSE(QFile::exists(kept));
    });

    // --shard-from-env: the shard that each scheduler's variables name, only when asked; the
    // variables of the others taken out of the environment. Every accepted case names shard 2/3;
    // a refusal names what it refuses.
    const QStringList none{"SLURM_ARRAY_TASK_ID", "SLURM_ARRAY_TASK_MIN", "SLURM_ARRAY_TASK_MAX",
                           "SLURM_ARRAY_TASK_STEP", "SLURM_ARRAY_TASK_COUNT", "JOB_COMPLETION_INDEX",
                           "OMPI_COMM_WORLD_RANK", "OMPI_COMM_WORLD_SIZE", "PMI_RANK", "PMI_SIZE", "SLURM_PROCID",
                           "SLURM_NTASKS", "SLURM_STEP_NUM_TASKS"};
    const QString fromEnvironment = folder.Path("env.json");
    const QStringList array46{"SLURM_ARRAY_TASK_ID=5", "SLURM_ARRAY_TASK_MIN=4", "SLURM_ARRAY_TASK_MAX=6",
                              "SLURM_ARRAY_TASK_COUNT=3"};
    const struct {
        QStringList environment, options;
        int code;
        QString message;
    } environments[] = {
        {array46, {}, 0, {}},
        {array46 + QStringList{"SLURM_ARRAY_TASK_STEP=1"}, {"--shard-count", "3"}, 0, {}},
        // --array=3-11:4 and --array=0-2.
        {{"SLURM_ARRAY_TASK_ID=7", "SLURM_ARRAY_TASK_MIN=3", "SLURM_ARRAY_TASK_MAX=11", "SLURM_ARRAY_TASK_STEP=4",
          "SLURM_ARRAY_TASK_COUNT=3"},
         {}, 0, {}},
        {{"SLURM_ARRAY_TASK_ID=1", "SLURM_ARRAY_TASK_MIN=0", "SLURM_ARRAY_TASK_MAX=2", "SLURM_ARRAY_TASK_COUNT=3"},
         {}, 0, {}},
        // The array's task wins over one rank, and over the batch script's SLURM_PROCID.
        {array46 + QStringList{"OMPI_COMM_WORLD_RANK=0", "OMPI_COMM_WORLD_SIZE=1", "SLURM_PROCID=0"}, {}, 0, {}},
        {{"JOB_COMPLETION_INDEX=1"}, {"--shard-count", "3"}, 0, {}},
        // mpirun's ranks win over SLURM_PROCID, which numbers mpirun's daemons under Slurm.
        {{"OMPI_COMM_WORLD_RANK=1", "OMPI_COMM_WORLD_SIZE=3", "SLURM_PROCID=0", "SLURM_NTASKS=1"}, {}, 0, {}},
        {{"PMI_RANK=1", "PMI_SIZE=3"}, {}, 0, {}},
        {{"SLURM_PROCID=1", "SLURM_NTASKS=3"}, {"--shard-count", "3"}, 0, {}},
        // --array=1,3,5,7: Slurm says step 1, and 1 to 7 in steps of 1 are not 4 tasks.
        {{"SLURM_ARRAY_TASK_ID=3", "SLURM_ARRAY_TASK_MIN=1", "SLURM_ARRAY_TASK_MAX=7", "SLURM_ARRAY_TASK_STEP=1",
          "SLURM_ARRAY_TASK_COUNT=4"},
         {}, 2, "A-B:S"},
        {{"SLURM_ARRAY_TASK_ID=4", "SLURM_ARRAY_TASK_MIN=1", "SLURM_ARRAY_TASK_MAX=7", "SLURM_ARRAY_TASK_STEP=2",
          "SLURM_ARRAY_TASK_COUNT=4"},
         {}, 2, "SLURM_ARRAY_TASK_ID=4"},
        {{"SLURM_ARRAY_TASK_ID=5", "SLURM_ARRAY_TASK_MIN=4", "SLURM_ARRAY_TASK_COUNT=3"}, {}, 2, "SLURM_ARRAY_TASK_MAX"},
        {array46, {"--shard-count", "4"}, 2, "SLURM_ARRAY_TASK_COUNT=3"},
        {{"OMPI_COMM_WORLD_RANK=1", "OMPI_COMM_WORLD_SIZE=3"}, {"--shard-count", "2"}, 2, "OMPI_COMM_WORLD_SIZE=3"},
        // Several ranks in one task would each train the task's shard.
        {array46 + QStringList{"OMPI_COMM_WORLD_RANK=1", "OMPI_COMM_WORLD_SIZE=2"}, {}, 2, "OMPI_COMM_WORLD_SIZE=2"},
        {array46 + QStringList{"SLURM_PROCID=1", "SLURM_STEP_NUM_TASKS=4"}, {}, 2, "SLURM_STEP_NUM_TASKS=4"},
        {{"JOB_COMPLETION_INDEX=1", "PMI_RANK=0", "PMI_SIZE=2"}, {"--shard-count", "3"}, 2, "PMI_SIZE=2"},
        // A batch script's own SLURM_PROCID, without tasks, names no shard.
        {{"SLURM_PROCID=0"}, {}, 2, "SLURM_NTASKS"},
        {{"JOB_COMPLETION_INDEX=1"}, {}, 2, "--shard-count"},
        {{"JOB_COMPLETION_INDEX=3"}, {"--shard-count", "3"}, 2, "4/3"},
        {{"PMI_RANK=x", "PMI_SIZE=3"}, {}, 2, "PMI_RANK"},
        {{}, {}, 2, "--shard-from-env"},
    };
    for (const auto& e : environments) {
        SCOPED_TRACE((e.environment + e.options).join(' ').toStdString());
        QFile::remove(fromEnvironment);
        const Result r = Cli(plan + QStringList{"--shard-from-env", "--shard-out", fromEnvironment} + e.options, {},
                             none + e.environment);
        EXPECT_EQ(r.code, e.code) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(e.message)) << r.err.toStdString();
        if (e.code == 0) EXPECT_EQ(Contents(fromEnvironment), Contents(shards[1]));
        else EXPECT_FALSE(QFile::exists(fromEnvironment));
    }
    // Without --shard-from-env the variables change nothing.
    const Result json = Cli(plan + QStringList{"--json"});
    ASSERT_EQ(json.code, 0);
    EXPECT_EQ(Cli(plan + QStringList{"--json"}, {}, {"SLURM_ARRAY_TASK_ID=2", "SLURM_ARRAY_TASK_COUNT=3"}).out, json.out);
}

// tune-merge checks every shard against the plan that its head describes before it sizes
// anything by it: declared counts against the runs held and the file's bytes, the plan's size
// against its set-ups, seeds and folds, each run's name, seed and fold against the plan's order,
// its error against its curve. Each crafted shard is refused, naming the file (and the run), and
// nothing is printed or saved; a shard file that is not there is refused in the run's language.
TEST(TovrimCliTune, MergeRefusesShardsThatDisagreeWithTheirPlan)
{
    const testfiles::Folder folder;
    const QString data = folder.Path("sums.data");
    ASSERT_EQ(Cli({"make-data", data}).code, 0);
    const QStringList plan{"tune", data, "--layers", "2", "3", "1", "--seeds", "2", "--algorithms", "rprop,batch",
                           "--epochs", "10", "--test", data, "--validate", data, "--jobs", "2"};
    QByteArray good[2];
    for (int n = 1; n <= 2; ++n) {
        const QString path = folder.Path(QString("good%1.json").arg(n));
        ASSERT_EQ(Cli(plan + QStringList{"--shard", QString("%1/2").arg(n), "--shard-out", path}).code, 0);
        good[n - 1] = Contents(path);
    }
    // An edit of the head (in both files, so that they stay of one plan) or of the first file's run.
    using THead = std::function<void(QJsonObject&)>;
    using TRun = std::function<void(QJsonObject&)>;
    const auto set = [](const char* key, QJsonValue value) { return [=](QJsonObject& o) { o[key] = value; }; };
    const struct {
        const char* what;
        THead head;
        TRun run;  // of the first file's run 1 (the plan's run 2: rprop, seed 1... in order)
        QString message;
    } cases[] = {
        {"20 million runs declared", set("plan_runs", 20e6), {}, "declares a plan of 20000000 runs, more than its"},
        {"4e9 runs declared", set("plan_runs", 4e9), {}, "declares a plan of 4000000000 runs"},
        {"1e12 runs declared", set("plan_runs", 1e12), {}, "declares a plan of 1000000000000 runs"},
        {"a few runs more declared", set("plan_runs", 6), {}, "holds 2 runs where shard 1 of 2 of a plan of 6 runs has 3"},
        {"a negative count", set("plan_runs", -4), {}, "is no shard file of tune"},
        {"more seeds than runs", set("seeds", 3), {}, "declares a plan of 4 runs where its set-ups, seeds and folds make 6"},
        {"an algorithm unknown", set("algorithms", QJsonArray{2, 9}), {}, "is no shard file of tune"},
        {"a layout's name forged", set("layouts", QJsonArray{QJsonObject{{"name", "2-3-1\nx"}, {"hidden", true}}}), {},
         "is no shard file of tune"},
        {"a name with a line feed", {}, set("candidate", "rprop\nbatch 0.0000001"),
         "run 2 (batch, seed 1) disagrees with the plan: its name is not the plan's"},
        {"no name", {}, [](QJsonObject& r) { r.remove("candidate"); }, "run 2 (batch, seed 1) disagrees with the plan: its name"},
        {"another seed", {}, set("seed", 2), "run 2 (batch, seed 1) disagrees with the plan: its seed is not the plan's"},
        {"another algorithm", {}, set("algorithm", 2), "its algorithm or hidden function is not the plan's"},
        {"an error not its curve's last", {}, set("mse", 1000000000), "run 2 (batch, seed 1) disagrees with the plan: its error is not its curve's last point"},
        {"a best report off its curve", {},
         [](QJsonObject& r) {
             QJsonObject best = r["best"].toObject();
             best["validation_mse"] = 1000000000;
             r["best"] = best;
         },
         "its best validation report is not on its curve"},
        {"no test error", {}, [](QJsonObject& r) { r.remove("test_mse"); }, "its errors are not on the plan's data sets"},
    };
    const QString kept = folder.Path("kept.net");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QJsonObject files[2] = {QJsonDocument::fromJson(good[0]).object(), QJsonDocument::fromJson(good[1]).object()};
        if (c.head)
            for (QJsonObject& file : files) c.head(file);
        if (c.run) {
            QJsonArray runs = files[0]["runs"].toArray();
            QJsonObject run = runs[1].toObject();
            c.run(run);
            runs[1] = run;
            files[0]["runs"] = runs;
        }
        const QString s1 = folder.Write("s1.json", QJsonDocument(files[0]).toJson().toStdString());
        const QString s2 = folder.Write("s2.json", QJsonDocument(files[1]).toJson().toStdString());
        const Result r = Cli({"tune-merge", s1, s2, "-o", kept}, {}, {"LANGUAGE=en"});
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains("s1.json")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_FALSE(QFile::exists(kept));
    }
    // The untouched pair merges.
    const QString s1 = folder.Write("s1.json", good[0].toStdString()), s2 = folder.Write("s2.json", good[1].toStdString());
    EXPECT_EQ(Cli({"tune-merge", s1, s2}).code, 0);
    const TCliCase missing[] = {
        {{"tune-merge", s1, folder.Path("nowhere.json")}, 2, "nowhere.json というファイルはありません"},
        {{"tune-merge", s1, folder.Path("")}, 2, "はファイルではなくフォルダーです"},
    };
    ExpectEach(missing, [](const Result& r) { EXPECT_FALSE(r.err.contains("does not exist")) << r.err.toStdString(); });
}

// tune --scale scales every start to the training data before it trains, as train-file --scale
// does: the best network is saved scaled, its error is what test gives it on that data, and each
// run is what train-file --scale gives from the same start. The scaling is part of the plan: a
// shard without it is of another plan.
TEST(TovrimCliTune, ScaleTrainsEveryCandidateScaled)
{
    const testfiles::Folder folder;
    QByteArray sums = "121 2 1\n";
    for (int a = 0; a <= 10; ++a)
        for (int b = 0; b <= 10; ++b) sums += QByteArray::number(a) + " " + QByteArray::number(b) + "\n" + QByteArray::number(a + b) + "\n";
    const QString raw = folder.Write("raw.data", sums.toStdString());
    const QString start = folder.Path("start.net"), best = folder.Path("best.net"), alone = folder.Path("alone.net");
    ASSERT_EQ(Cli({"create", "2", "3", "1", "--seed", "2", "-o", start}).code, 0);
    const QStringList plan{"tune", raw, "--from", start, "--algorithms", "rprop,quickprop", "--epochs", "60", "--scale"};
    const Result json = Cli(plan + QStringList{"--json"});
    ASSERT_EQ(json.code, 0) << json.err.toStdString();
    ASSERT_EQ(Cli(plan + QStringList{"-o", best}).code, 0);
    const QJsonArray runs = QJsonDocument::fromJson(json.out).array();
    ASSERT_EQ(runs.size(), 2) << json.out.toStdString();
    const QJsonObject first = runs.at(0).toObject();
    EXPECT_EQ(QJsonDocument::fromJson(Cli({"info", "--json", best}).out).object().value("scaled").toBool(), true);
    const QString algorithm = first.value("algorithm").toString();
    const Result trained = Cli({"train-file", start, raw, "--scale", "--algorithm", algorithm, "--max-epochs", "60",
                                "--desired-error", "0", "-o", alone});
    ASSERT_EQ(trained.code, 0) << trained.err.toStdString();
    EXPECT_EQ(Contents(alone), Contents(best));
    EXPECT_EQ(trained.out.split('\n').front(), QString::number(first.value("mse").toDouble(), 'f', 7));
    // Unscaled, the sigmoid cannot reach the raw sums at all.
    const QJsonArray unscaled = QJsonDocument::fromJson(Cli(plan.mid(0, plan.size() - 1) + QStringList{"--json"}).out).array();
    EXPECT_GT(unscaled.at(0).toObject().value("mse").toDouble(), 10 * first.value("mse").toDouble());

    const QString mine = folder.Path("s1.json"), other = folder.Path("s2.json"), merged = folder.Path("merged.net");
    ASSERT_EQ(Cli(plan + QStringList{"--shard", "1/2", "--shard-out", mine}).code, 0);
    ASSERT_EQ(Cli(plan + QStringList{"--shard", "2/2", "--shard-out", other}).code, 0);
    const Result together = Cli({"tune-merge", "--json", mine, other, "-o", merged});
    EXPECT_EQ(together.out, json.out);
    EXPECT_EQ(Contents(merged), Contents(best));
    ASSERT_EQ(Cli(plan.mid(0, plan.size() - 1) + QStringList{"--shard", "2/2", "--shard-out", other}).code, 0);
    const Result refused = Cli({"tune-merge", mine, other});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains("s2.json")) << refused.err.toStdString();
}

} // namespace
