// tovrim-cli end to end: the real program, run on files in a temporary folder. The trained
// network TOVRIM_CLI_NETWORK is one seeded press (seed 1), made once by CTest before these tests.

#include "BroxFann.h"
#include "CliRunner.h"
#include "DiagramLegend.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <limits>
#include <vector>

namespace {

const QRegularExpression ErrorLine("^0\\.\\d{7}$");

class TovrimCli : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(trained)) << "the trained network is made by CTest's fixture TovrimCliTrainedNetwork";
    }
    const QString trained = QStringLiteral(TOVRIM_CLI_NETWORK);
    const testfiles::Folder folder;
};

TEST_F(TovrimCli, SeededTrainingIsReproducibleAndLearnsToAdd)
{
    const Result again = Cli({"train", "--seed", "1", "-o", folder.Path("b.net")});
    ASSERT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_TRUE(ErrorLine.match(QString(again.out.chopped(1))).hasMatch()) << again.out.toStdString();
    EXPECT_EQ(Contents(folder.Path("b.net")), Contents(trained));

    const Result add = Cli({"add", trained, "3", "4"});
    EXPECT_EQ(add.code, 0);
    EXPECT_EQ(add.out, "7\n");
    const Result table = Cli({"table", trained});
    EXPECT_TRUE(table.out.endsWith("121/121 正解\n")) << table.out.toStdString();
    const Result json = Cli({"table", "--json", trained});
    EXPECT_EQ(QJsonDocument::fromJson(json.out).object().value("correct").toInt(), 121);
}

// Presses continue one network: each prints its line, and two presses of one epoch from a
// saved network end where one press of two epochs from it ends.
TEST_F(TovrimCli, PressesContinueTheSameNetwork)
{
    const QString start = folder.Path("start.net"), twice = folder.Path("twice.net"), once = folder.Path("once.net");
    ASSERT_EQ(Cli({"train", "--seed", "4", "--epochs", "0", "-o", start}).code, 0);
    const Result two = Cli({"train", "--from", start, "--presses", "2", "--epochs", "1", "-o", twice});
    ASSERT_EQ(two.code, 0) << two.err.toStdString();
    const QStringList lines = QString(two.out).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << two.out.toStdString();
    for (const QString& line : lines) EXPECT_TRUE(ErrorLine.match(line).hasMatch()) << line.toStdString();
    EXPECT_NE(lines[0], lines[1]);

    const Result one = Cli({"train", "--from", start, "--epochs", "2", "-o", once});
    ASSERT_EQ(one.code, 0) << one.err.toStdString();
    EXPECT_EQ(one.out.trimmed(), lines[1]);
    EXPECT_EQ(Contents(once), Contents(twice));
}

TEST_F(TovrimCli, DiagramsAreTheWindowsDrawing)
{
    const QString drawn = folder.Path("drawn.png"), trainedDiagram = folder.Path("trained.png");
    ASSERT_EQ(Cli({"draw", trained, drawn}).code, 0);
    EXPECT_EQ(QImage(drawn).size(), QSize(600, 400));
    // train --diagram draws the network it trained: the same picture as drawing its file.
    ASSERT_EQ(Cli({"train", "--seed", "1", "--diagram", trainedDiagram}).code, 0);
    EXPECT_EQ(QImage(trainedDiagram), QImage(drawn));
}

// The window's 600 x 400 diagram is drawn exactly as the window draws it; a diagram wide enough
// gets the legend below it, the diagram above it unchanged.
TEST_F(TovrimCli, OnlyAWideDiagramGetsALegend)
{
    const QString wide = folder.Path("wide.net");
    ASSERT_EQ(Cli({"create", "2", "8", "3", "--seed", "1", "-o", wide}).code, 0);
    const struct {
        QString network;
        QSize diagram;
        bool legend;
    } cases[] = {{trained, QSize(600, 400), false}, {wide, QSize(900, 300), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.network.toStdString());
        const QString png = folder.Path("d.png");
        ASSERT_EQ(Cli({"draw", c.network, png}).code, 0);
        QImage window;
        TBroxFann(c.network).CreateNeuronBmp(window);
        ASSERT_EQ(window.size(), c.diagram);
        const QImage drawn = QImage(png).convertToFormat(window.format());
        if (!c.legend) {
            EXPECT_EQ(drawn, window);
            continue;
        }
        ASSERT_EQ(drawn.size(), c.diagram + QSize(0, DiagramLegendHeight));
        EXPECT_EQ(drawn.copy(QRect(QPoint(), c.diagram)), window);
        const TDiagramLegendSamples at = DiagramLegendSamples(c.diagram.height());
        EXPECT_EQ(drawn.pixelColor(at.strongLine), QColor(Qt::black));
        EXPECT_EQ(drawn.pixelColor(at.otherLine), QColor(Qt::red));
        EXPECT_EQ(drawn.pixelColor(at.neuron), QColor(Qt::blue));
        EXPECT_EQ(drawn.pixelColor(at.bias), QColor(255, 153, 0));
    }
}

// A weight that no line can be drawn for is named, with its connection, where the diagram is
// written; one wider than any pen Qt has is drawn without a word.
TEST_F(TovrimCli, DiagramsNameTheWeightTheyCannotDraw)
{
    std::vector<float> weights(30, 0.25f);
    weights[7] = std::numeric_limits<float>::quiet_NaN();  // neuron 1 into neuron 5
    const QString odd = folder.Write("odd.net", testfiles::NetworkText({2, 5, 2, 1}, weights));
    const QString drawn = folder.Path("drawn.png"), diagram = folder.Path("diagram.png");
    const QString message = "tovrim-cli: 範囲チェックエラー: 結合 7（ニューロン 1 → 5）の重み nan\n";
    const Result draw = Cli({"draw", odd, drawn});
    EXPECT_EQ(draw.code, 1);
    EXPECT_EQ(draw.err, message);
    EXPECT_FALSE(QFile::exists(drawn));
    const Result train = Cli({"train", "--from", odd, "--epochs", "0", "--diagram", diagram});
    EXPECT_EQ(train.code, 1);
    EXPECT_EQ(train.err, message);
    EXPECT_FALSE(QFile::exists(diagram));

    weights[7] = 1e5f;
    const QString wide = folder.Write("wide.net", testfiles::NetworkText({2, 5, 2, 1}, weights));
    const Result drawWide = Cli({"draw", wide, drawn});
    EXPECT_EQ(drawWide.code, 0);
    EXPECT_EQ(drawWide.err, "");
    EXPECT_EQ(QImage(drawn).pixelColor(599, 399), QColor(Qt::black));
}

TEST_F(TovrimCli, InfoDescribesTheNetwork)
{
    const Result info = Cli({"info", "--json", trained});
    const QJsonObject o = QJsonDocument::fromJson(info.out).object();
    EXPECT_EQ(o.value("connections").toInt(), 30);
    // Named as the options take them.
    EXPECT_EQ(o.value("training_algorithm").toString(), "rprop");
    EXPECT_EQ(QJsonDocument(o.value("layers").toArray()).toJson(QJsonDocument::Compact),
              R"([{"bias":1,"neurons":2},{"activation_functions":["sigmoid"],"bias":1,"neurons":5},)"
              R"({"activation_functions":["sigmoid"],"bias":1,"neurons":2},)"
              R"({"activation_functions":["sigmoid"],"bias":0,"neurons":1}])");
    // A function that tune or create gave the network can be checked; a grown layer lists each of its own.
    const QString made = folder.Path("made.net");
    ASSERT_EQ(Cli({"create", "2", "3", "1", "--hidden-function", "elliot", "--output-function", "linear", "-o", made}).code, 0);
    const Result text = Cli({"info", made}, {}, {"LANGUAGE=en"});
    EXPECT_TRUE(text.out.contains("  layer 1: 3 neurons, 1 bias, elliot\n  layer 2: 1 neuron, 0 bias, linear\n"))
        << text.out.toStdString();
    EXPECT_TRUE(text.out.contains("training algorithm: rprop\n")) << text.out.toStdString();
}

TEST_F(TovrimCli, TrainFileLearnsFromMadeData)
{
    const QString data = folder.Path("sums.data"), fresh = folder.Path("fresh.net"), out = folder.Path("t.net");
    ASSERT_EQ(Cli({"make-data", data}).code, 0);
    ASSERT_EQ(Cli({"train", "--seed", "3", "--epochs", "0", "-o", fresh}).code, 0);
    const Result result = Cli({"train-file", fresh, data, "-o", out, "--max-epochs", "2000", "--algorithm", "rprop"});
    ASSERT_EQ(result.code, 0) << result.err.toStdString();
    EXPECT_TRUE(result.err.isEmpty());  // no progress when not on a terminal
    EXPECT_LT(result.out.split('\n').front().toDouble(), 0.005) << result.out.toStdString();
    EXPECT_EQ(Cli({"info", out}).code, 0);
}

// A validation set: its error at every report in the curve, the best network saved (the one that
// training to the best epoch makes), the stop after --patience reports without a new best.
TEST_F(TovrimCli, TrainFileKeepsTheNetworkBestOnTheValidationSet)
{
    const QString data = folder.Path("sums.data"), fresh = folder.Path("fresh.net");
    ASSERT_EQ(Cli({"make-data", data}).code, 0);
    ASSERT_EQ(Cli({"train", "--seed", "3", "--epochs", "0", "-o", fresh}).code, 0);
    // The sums with their answers squeezed towards the middle: the training passes through them.
    QStringList lines = QString::fromUtf8(Contents(data)).split('\n');
    for (qsizetype k = 2; k < lines.size(); k += 2)
        if (!lines[k].isEmpty()) lines[k] = QString::number(0.25 + 0.5 * lines[k].toDouble(), 'g', 9);
    const QString squeezed = folder.Write("squeezed.data", lines.join('\n').toStdString());

    const QString best = folder.Path("best.net"), curve = folder.Path("curve.csv");
    const Result r = Cli({"train-file", fresh, data, "-o", best, "--validate", squeezed, "--patience", "3",
                          "--curve-every", "5", "--curve", curve, "--max-epochs", "500"},
                         {}, {"LANGUAGE=en"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QRegularExpressionMatch said =
        QRegularExpression("^0\\.\\d{7}\\nepochs trained: (\\d+)\\n"
                           "best at epoch (\\d+): error (\\S+), validation error (\\S+) \\(saved\\)\\n"
                           "stopped at epoch (\\d+): no new best in 3 reports\\n$")
            .match(QString::fromUtf8(r.out));
    ASSERT_TRUE(said.hasMatch()) << r.out.toStdString();
    EXPECT_EQ(said.captured(1), said.captured(5));
    // The curve: both errors at every report, the best marked; the lowest validation error there.
    QStringList rows = QString::fromUtf8(Contents(curve)).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.takeFirst(), "epoch,mse,validation_mse,best");
    ASSERT_GE(rows.size(), 4);
    QString marked;
    double lowest = std::numeric_limits<double>::infinity();
    for (const QString& row : rows) {
        const QStringList f = row.split(',');
        ASSERT_EQ(f.size(), 4) << row.toStdString();
        lowest = std::min(lowest, f[2].toDouble());
        if (f[3] == "1") marked = row;
    }
    EXPECT_EQ(marked, said.captured(2) + "," + said.captured(3) + "," + said.captured(4) + ",1");
    EXPECT_EQ(said.captured(4).toDouble(), lowest);
    // Three reports after the best, the last one's epoch the stop's.
    EXPECT_EQ(rows.indexOf(marked) + 4, rows.size());
    EXPECT_TRUE(rows.back().startsWith(said.captured(5) + ","));
    // The network saved is the one trained to the best epoch, bit for bit.
    const QString toBest = folder.Path("to-best.net");
    ASSERT_EQ(Cli({"train-file", fresh, data, "-o", toBest, "--max-epochs", said.captured(2)}).code, 0);
    EXPECT_EQ(Contents(best), Contents(toBest));
    // The same in JSON.
    const Result json = Cli({"train-file", fresh, data, "-o", folder.Path("again.net"), "--validate", squeezed,
                             "--patience", "3", "--curve-every", "5", "--max-epochs", "500", "--json"});
    ASSERT_EQ(json.code, 0) << json.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(json.out).object();
    EXPECT_EQ(o.value("epochs").toInt(), said.captured(1).toInt()) << json.out.toStdString();
    EXPECT_TRUE(o.value("patience_ran_out").toBool());
    const QJsonObject b = o.value("best").toObject();
    EXPECT_EQ(b.value("epoch").toInt(), said.captured(2).toInt());
    EXPECT_EQ(static_cast<float>(b.value("mse").toDouble()), said.captured(3).toFloat());
    EXPECT_EQ(static_cast<float>(b.value("validation_mse").toDouble()), said.captured(4).toFloat());
    EXPECT_TRUE(b.value("saved").toBool());
    EXPECT_EQ(o.value("mse"), b.value("mse"));

    const QString kept = folder.Write("kept.net", "keep me");
    const QString wide = folder.Write("wide.data", "1 3 1\n0 0 0\n0\n");
    const TCliCase refused[] = {
        {{"train-file", fresh, data, "-o", kept, "--validate", wide}, 1, wide},
        {{"cascade", data, "-o", kept, "--validate", wide}, 1, wide},
        {{"train-file", fresh, data, "-o", kept, "--patience", "3"}, 2, "tovrim-cli: --patience には --validate が必要です"},
        {{"train-file", fresh, data, "-o", kept, "--validate", squeezed, "--patience", "0"}, 2, "--patience"},
        {{"cascade", data, "-o", kept, "--keep-best"}, 2, "tovrim-cli: --keep-best には --validate が必要です"},
    };
    ExpectEach(refused, [&](const Result&) { EXPECT_EQ(Contents(kept), "keep me"); });
}

// train-file says the epoch that it stopped at, in text and JSON: training exactly that many
// epochs gives the same network, one fewer has not reached the error. cascade says the neurons
// added in both. With no epoch to train, train and train-file alike print the network's error on
// the data as test measures it.
TEST_F(TovrimCli, TrainingsSayWhereTheyStopped)
{
    const QString data = folder.Path("sums.data"), fresh = folder.Path("fresh.net");
    ASSERT_EQ(Cli({"make-data", data}).code, 0);
    const Result untrained = Cli({"train", "--seed", "3", "--epochs", "0", "-o", fresh});
    ASSERT_EQ(untrained.code, 0) << untrained.err.toStdString();
    const QStringList english{"LANGUAGE=en"};

    const QString early = folder.Path("early.net"), exact = folder.Path("exact.net");
    const QStringList rprop{"train-file", fresh, data, "--algorithm", "rprop"};
    const Result text = Cli(rprop + QStringList{"--desired-error", "0.001", "--max-epochs", "5000", "-o", early}, {}, english);
    ASSERT_EQ(text.code, 0) << text.err.toStdString();
    const QRegularExpressionMatch said =
        QRegularExpression("^(0\\.\\d{7})\\nepochs trained: (\\d+)\\n$").match(QString::fromUtf8(text.out));
    ASSERT_TRUE(said.hasMatch()) << text.out.toStdString();
    const int epochs = said.captured(2).toInt();
    ASSERT_GT(epochs, 1);
    ASSERT_LT(epochs, 5000);
    EXPECT_LE(said.captured(1).toDouble(), 0.001);
    const Result json =
        Cli(rprop + QStringList{"--desired-error", "0.001", "--max-epochs", "5000", "-o", folder.Path("j.net"), "--json"});
    const QJsonObject o = QJsonDocument::fromJson(json.out).object();
    EXPECT_EQ(o.value("epochs").toInt(), epochs) << json.out.toStdString();
    EXPECT_EQ(QString::number(o.value("mse").toDouble(), 'f', 7), said.captured(1));
    EXPECT_FALSE(o.contains("best"));
    ASSERT_EQ(Cli(rprop + QStringList{"--desired-error", "0", "--max-epochs", QString::number(epochs), "-o", exact}).code, 0);
    EXPECT_EQ(Contents(exact), Contents(early));
    const Result fewer = Cli(rprop + QStringList{"--desired-error", "0", "--max-epochs", QString::number(epochs - 1),
                                                  "-o", exact, "--json"});
    EXPECT_GT(QJsonDocument::fromJson(fewer.out).object().value("mse").toDouble(), 0.001) << fewer.out.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(fewer.out).object().value("epochs").toInt(), epochs - 1);

    const QStringList grow{"cascade", data, "--seed", "1", "--max-neurons", "2", "--desired-error", "0",
                           "-o", folder.Path("grown.net")};
    const Result grown = Cli(grow, {}, english);
    ASSERT_EQ(grown.code, 0) << grown.err.toStdString();
    const QJsonObject g = QJsonDocument::fromJson(Cli(grow + QStringList{"--json"}).out).object();
    EXPECT_EQ(grown.out, QString::number(g.value("mse").toDouble(), 'f', 7) + "\nneurons added: " +
                             QString::number(g.value("neurons_added").toInt()) + "\n");
    EXPECT_EQ(g.value("neurons_added").toInt(), 2);

    // No epoch: the error that test measures, never a 0 that nothing measured.
    const QString measured =
        QString::number(QJsonDocument::fromJson(Cli({"test", "--json", fresh, data}).out).object().value("mse").toDouble(),
                        'f', 7);
    EXPECT_NE(measured, "0.0000000");
    EXPECT_EQ(untrained.out, measured + "\n");
    EXPECT_EQ(Cli({"train", "--from", fresh, "--epochs", "0", "--presses", "2"}).out, measured + "\n" + measured + "\n");
    EXPECT_EQ(Cli({"train-file", fresh, data, "--max-epochs", "0", "-o", exact}, {}, english).out,
              measured + "\nepochs trained: 0\n");
}

// Failures name the file, exit with 1 (2 for wrong usage) and leave existing files as they were.
TEST_F(TovrimCli, BadInputFailsCleanly)
{
    const QString kept = folder.Write("kept.net", "keep me");
    const QString garbage = folder.Write("garbage.net", "garbage\n");
    const QString wide = folder.Write("wide.data", "1 3 1\n0 0 0\n0\n");
    const QString missing = folder.Path("missing.net");
    const QString unwritable = folder.Path("no/such/folder/x.net");
    const TCliCase cases[] = {
        {{"add", missing, "1", "2"}, 1, missing},
        {{"table", garbage}, 1, garbage},
        {{"train", "--from", garbage, "-o", kept}, 1, garbage},
        {{"train-file", trained, wide, "-o", kept}, 1, wide},
        {{"train-file", trained, missing, "-o", kept}, 1, missing},
        {{"train", "--epochs", "10", "-o", unwritable}, 1, unwritable},
        {{"add", trained, "abc", "2"}, 1, "'abc' は浮動小数点数ではありません"},
        {{"add", trained, "1"}, 2, "tovrim-cli: B が必要です"},
        {{"fly"}, 2, "'fly' は tovrim-cli のコマンドではありません。コマンド: train, add, table, draw, info, make-data"},
        {{"train", "--presses", "-1"}, 2, "--presses: 0 以上でなければなりません"},
        {{"train", "--from", "", "-o", kept}, 2, "--from: ファイル名が空です"},
        {{"train", "-o", ""}, 2, "--output: ファイル名が空です"},
        {{"add", "", "1", "2"}, 2, "NET: ファイル名が空です"},
        {{"train", "--from", trained, "--seed", "1", "-o", kept}, 2, "tovrim-cli: --from と --seed は一緒に指定できません"},
    };
    ExpectEach(cases, [&](const Result& r) {
        EXPECT_FALSE(r.err.contains("FANN Error")) << r.err.toStdString();  // the library's own lines stay off
        EXPECT_EQ(Contents(kept), "keep me");
    });
    EXPECT_EQ(Cli({"train", "--help"}).code, 0);
}

} // namespace
