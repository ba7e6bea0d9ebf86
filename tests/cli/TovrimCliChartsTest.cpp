// tovrim-cli's pictures of learning: curves of train and train-file, the table's answer map.
// The trained network TOVRIM_CLI_NETWORK is one seeded press (seed 1), made once by CTest.

#include "AnswerMap.h"
#include "CurveChart.h"
#include "CliRunner.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <map>

namespace {


const QString Trained = QStringLiteral(TOVRIM_CLI_NETWORK);

// The CSV's rows after its header, each split at the commas.
std::vector<QStringList> Rows(const QString& path)
{
    QStringList lines = QString::fromUtf8(Contents(path)).split('\n', Qt::SkipEmptyParts);
    std::vector<QStringList> rows;
    for (qsizetype k = 1; k < lines.size(); ++k) rows.push_back(lines[k].split(','));
    return rows;
}

// An error as the commands print it: seven decimals.
QString ErrorText(const QString& number)
{
    return QString::number(number.toDouble(), 'f', 7);
}

// The size of a PNG that reads whole, or of a well-formed SVG's view box; nothing for anything else.
std::optional<QSize> ImageSize(const QString& path)
{
    if (path.endsWith(".png")) {
        const QImage image(path);
        return image.isNull() ? std::nullopt : std::optional(image.size());
    }
    QXmlStreamReader xml(Contents(path));
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("svg")) return std::nullopt;
    const QStringList box = xml.attributes().value("viewBox").toString().split(' ');  // "0 0 width height"
    while (!xml.atEnd()) xml.readNext();
    if (xml.hasError() || box.size() != 4) return std::nullopt;
    return QSize(box[2].toInt(), box[3].toInt());
}

// The texts of an SVG picture in the order written, joined: a text that the picture draws in
// runs of its own (a line of Japanese in several fonts, a legend of two lines) reads as one.
QString SvgText(const QString& path)
{
    QXmlStreamReader xml(Contents(path));
    QString text;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::Characters && !xml.isWhitespace()) text += xml.text();
    return text;
}

class TovrimCliCharts : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(Trained)) << "the trained network is made by CTest's fixture TovrimCliTrainedNetwork";
        ASSERT_EQ(Cli({"make-data", data}).code, 0);
        ASSERT_EQ(Cli({"train", "--seed", "3", "--epochs", "0", "-o", fresh}).code, 0);
    }
    const testfiles::Folder folder;
    const QString data = folder.Path("sums.data"), fresh = folder.Path("fresh.net");
};

// The same seed gives the same error text and the same network, with a curve or without.
TEST_F(TovrimCliCharts, RecordingACurveChangesNoTraining)
{
    const QString plain = folder.Path("plain.net"), recorded = folder.Path("recorded.net");
    const QStringList trainFile{"train-file", fresh, data, "--max-epochs", "700"};
    for (const QStringList& command : {QStringList{"train", "--seed", "5", "--presses", "2", "--epochs", "400"}, trainFile}) {
        SCOPED_TRACE(command.join(' ').toStdString());
        const Result without = Cli(command + QStringList{"-o", plain});
        const Result with = Cli(command + QStringList{"-o", recorded, "--curve", folder.Path("c.csv"), "--curve-every", "30"});
        ASSERT_EQ(with.code, 0) << with.err.toStdString();
        EXPECT_EQ(with.out, without.out);
        EXPECT_EQ(Contents(recorded), Contents(plain));
    }
}

TEST_F(TovrimCliCharts, TrainCurveFollowsAPressToEverySumRight)
{
    const QString csv = folder.Path("c.csv"), net = folder.Path("c.net");
    const Result r = Cli({"train", "--seed", "1", "--curve", csv, "-o", net});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(Contents(net), Contents(Trained));
    EXPECT_TRUE(Contents(csv).startsWith("epoch,mse,sums_mse,right\n"));
    const auto rows = Rows(csv);
    ASSERT_EQ(rows.size(), 301u);  // epoch 0 and every 100th
    // Before training: no error since creation yet, and not every sum right.
    EXPECT_EQ(rows.front().mid(0, 2), (QStringList{"0", "0"}));
    EXPECT_GT(rows.front()[2].toDouble(), 0.01);
    EXPECT_LT(rows.front()[3].toInt(), 121);
    EXPECT_EQ(rows[1][0], "100");
    // At the end: the error the press printed, and every sum right.
    EXPECT_EQ(rows.back()[0], "30000");
    EXPECT_EQ(ErrorText(rows.back()[1]), QString(r.out.trimmed()));
    EXPECT_LT(rows.back()[2].toDouble(), rows.front()[2].toDouble());
    EXPECT_EQ(rows.back()[3], "121");
}

// Epochs count across presses; the last point is the end of training, on the interval or not.
TEST_F(TovrimCliCharts, CurvePointsFallOnTheInterval)
{
    struct Case {
        QStringList command;
        QStringList epochs;
    };
    const Case cases[] = {
        {{"train", "--seed", "2", "--presses", "2", "--epochs", "150", "--curve-every", "100"}, {"0", "100", "200", "300"}},
        {{"train", "--from", fresh, "--epochs", "250", "--curve-every", "100"}, {"0", "100", "200", "250"}},
        {{"train-file", fresh, data, "-o", folder.Path("t.net"), "--max-epochs", "500", "--curve-every", "200"},
         {"1", "200", "400", "500"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.join(' ').toStdString());
        const QString csv = folder.Path("c.csv");
        const Result r = Cli(c.command + QStringList{"--curve", csv});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        QStringList epochs;
        for (const QStringList& row : Rows(csv)) epochs << row[0];
        EXPECT_EQ(epochs, c.epochs);
        // The error line: train's last (one per press), the first of train-file's report.
        const QStringList lines = QString(r.out).split('\n', Qt::SkipEmptyParts);
        EXPECT_EQ(ErrorText(Rows(csv).back()[1]), c.command.front() == "train" ? lines.back() : lines.front());
    }
}

// train-file's curve has about 200 points however long it trains (an interval of the most
// epochs / 200, at least 1), unless --curve-every gives another.
TEST_F(TovrimCliCharts, TrainFileCurveIntervalFollowsTheEpochs)
{
    const struct {
        int epochs;
        QStringList every;
        int interval;
    } cases[] = {{3000, {}, 15}, {450, {}, 2}, {100, {}, 1}, {3000, {"--curve-every", "1000"}, 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.epochs << " epochs " << c.every.join(' ').toStdString());
        const QString csv = folder.Path("c.csv");
        const Result r = Cli(QStringList{"train-file", fresh, data, "-o", folder.Path("t.net"), "--desired-error", "0",
                                         "--max-epochs", QString::number(c.epochs), "--curve", csv} +
                             c.every);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        // After the first epoch, at every multiple of the interval, after the last.
        QStringList expected{"1"};
        for (int e = c.interval; e <= c.epochs; e += c.interval)
            if (e > 1) expected << QString::number(e);
        if (expected.back() != QString::number(c.epochs)) expected << QString::number(c.epochs);
        QStringList epochs;
        for (const QStringList& row : Rows(csv)) epochs << row[0];
        EXPECT_EQ(epochs, expected);
    }
    // The help says the default.
    const Result help = Cli({"train-file", "--help"}, {}, {"LANGUAGE=en"});
    EXPECT_TRUE(help.out.contains("--curve-every")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("--max-epochs / 200, at least 1")) << help.out.toStdString();
}

// The groups of an SVG picture by what they paint with: "stroke COLOUR DASHES" or "fill COLOUR".
std::map<QString, int> SvgPaints(const QString& path)
{
    std::map<QString, int> paints;
    QXmlStreamReader xml(Contents(path));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("g")) continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (a.hasAttribute("stroke") && a.value("stroke") != QLatin1String("none"))
            ++paints["stroke " + a.value("stroke").toString() + " " + a.value("stroke-dasharray").toString()];
        if (a.hasAttribute("fill") && a.value("fill") != QLatin1String("none")) ++paints["fill " + a.value("fill").toString()];
    }
    return paints;
}

// tune's chart: a colour per algorithm (rprop green, batch vermilion), a dash pattern per hidden
// function (sigmoid solid, elliot dashed), each drawn once as a curve and once in the legend; with
// --test a dot in its colour at each run's end, named in the legend; the axis says its rule.
TEST_F(TovrimCliCharts, TuneChartTellsTheRunsApartAndMarksTheirTestErrors)
{
    const QStringList tune{"tune", data, "--layers", "2", "3", "1", "--algorithms", "rprop,batch",
                           "--hidden-functions", "sigmoid,elliot", "--epochs", "50"};
    const QString plain = folder.Path("plain.svg"), tested = folder.Path("tested.svg");
    ASSERT_EQ(Cli(tune + QStringList{"--chart", plain}, {}, {"LANGUAGE=en"}).code, 0);
    ASSERT_EQ(Cli(tune + QStringList{"--chart", tested, "--test", data}, {}, {"LANGUAGE=en"}).code, 0);
    const std::map<QString, int> without = SvgPaints(plain), with = SvgPaints(tested);
    for (const QString colour : {"#009e73", "#d55e00"}) {
        SCOPED_TRACE(colour.toStdString());
        for (const QString dashes : {"", "12,6"}) {
            const QString stroke = "stroke " + colour + " " + dashes;
            EXPECT_EQ(without.contains(stroke) ? without.at(stroke) : 0, 2) << stroke.toStdString();
            EXPECT_EQ(with.contains(stroke) ? with.at(stroke) : 0, 2) << stroke.toStdString();
        }
        const QString fill = "fill " + colour;
        EXPECT_EQ((with.contains(fill) ? with.at(fill) : 0) - (without.contains(fill) ? without.at(fill) : 0), 2);
    }
    const QString mark = "error on the test data";
    EXPECT_FALSE(SvgText(plain).contains(mark));
    EXPECT_TRUE(SvgText(tested).contains(mark));
    EXPECT_TRUE(SvgText(tested).contains("mean squared error (log; start to end, 6 decades at most)"));
    // One layout from one seed: the same start; several seeds start from different networks.
    EXPECT_TRUE(SvgText(plain).contains("50 epochs from the same start"));
    const QString seeds = folder.Path("seeds.svg");
    ASSERT_EQ(Cli(tune + QStringList{"--seeds", "2", "--chart", seeds}, {}, {"LANGUAGE=en"}).code, 0);
    EXPECT_TRUE(SvgText(seeds).contains("50 epochs"));
    EXPECT_FALSE(SvgText(seeds).contains("same start"));
}

// The texts of an SVG picture, each as drawn.
QStringList SvgTexts(const QString& path)
{
    QXmlStreamReader xml(Contents(path));
    QStringList texts;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::Characters && !xml.isWhitespace()) texts << xml.text().toString();
    return texts;
}

// With seeds and folds tune's chart names each set-up once in the legend, its runs one family in
// its colour and dash; the best run, the one that the table names, starred and named in the legend.
TEST_F(TovrimCliCharts, TuneChartNamesEachSetupOnceAndTheBestRun)
{
    const QString chart = folder.Path("runs.svg");
    const Result r = Cli({"tune", data, "--layers", "2", "3", "1", "--algorithms", "rprop,batch", "--hidden-functions",
                          "sigmoid,elliot", "--seeds", "3", "--folds", "2", "--epochs", "20", "--chart", chart},
                         {}, {"LANGUAGE=en"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QRegularExpressionMatch best =
        QRegularExpression("the best run: (.+), seed (\\d+), fold (\\d+)\n").match(QString::fromUtf8(r.out));
    ASSERT_TRUE(best.hasMatch()) << r.out.toStdString();
    const QStringList texts = SvgTexts(chart);
    for (const QString setup : {"rprop sigmoid", "rprop elliot", "batch sigmoid", "batch elliot"})
        EXPECT_EQ(texts.count(setup), 1) << setup.toStdString();
    const QStringList named = texts.filter("seed");
    ASSERT_EQ(named.size(), 1) << texts.join('|').toStdString();
    EXPECT_EQ(named.front(), QString("best run: %1, seed %2, fold %3").arg(best.captured(1), best.captured(2), best.captured(3)));
    // Six runs a set-up, each drawn in its set-up's colour and dashes, and one entry in the legend.
    const std::map<QString, int> paints = SvgPaints(chart);
    for (const QString colour : {"#009e73", "#d55e00"})
        for (const QString dashes : {"", "12,6"}) {
            const QString stroke = "stroke " + colour + " " + dashes;
            EXPECT_EQ(paints.contains(stroke) ? paints.at(stroke) : 0, 7) << stroke.toStdString();
        }
}

// A curve's error axis labels every decade it spans, its lowest too; a scaled network's errors are
// in scaled units, which the axis says.
TEST_F(TovrimCliCharts, CurveAxisLabelsEveryDecadeAndSaysScaledUnits)
{
    for (const bool scaled : {false, true}) {
        SCOPED_TRACE(scaled ? "scaled" : "as given");
        const QString csv = folder.Path("c.csv"), svg = folder.Path("c.svg");
        QStringList command{"train-file", fresh, data, "-o", folder.Path("t.net"), "--max-epochs", "300", "--curve-every", "10"};
        if (scaled) command << "--scale";
        ASSERT_EQ(Cli(command + QStringList{"--curve", csv}).code, 0);
        ASSERT_EQ(Cli(command + QStringList{"--curve", svg}, {}, {"LANGUAGE=en"}).code, 0);
        double low = 1e9, high = 0;
        for (const QStringList& row : Rows(csv)) {
            low = std::min(low, row[1].toDouble());
            high = std::max(high, row[1].toDouble());
        }
        const QStringList texts = SvgTexts(svg);
        for (int decade = static_cast<int>(std::floor(std::log10(low))); decade <= std::ceil(std::log10(high)); ++decade) {
            const QString label = QString::asprintf("1e%+03d", decade);
            EXPECT_TRUE(texts.contains(label)) << label.toStdString() << " in " << texts.join('|').toStdString();
        }
        EXPECT_EQ(texts.contains("mean squared error in scaled units (log)"), scaled) << texts.join('|').toStdString();
        EXPECT_EQ(texts.contains("mean squared error (log)"), !scaled);
    }
}

TEST_F(TovrimCliCharts, PicturesAreImagesOfTheirSize)
{
    struct Case {
        QStringList command;
        QString file;
        QSize size;
    };
    const Case cases[] = {
        {{"train", "--seed", "1", "--epochs", "300", "--curve"}, "curve.png", CurveChartSize},
        {{"train", "--seed", "1", "--epochs", "300", "--curve"}, "curve.svg", CurveChartSize},
        {{"train-file", fresh, data, "-o", folder.Path("t.net"), "--max-epochs", "300", "--curve"}, "file.png", CurveChartSize},
        {{"table", Trained, "--png"}, "map.png", AnswerMapSize},
        {{"table", Trained, "--svg"}, "map.svg", AnswerMapSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const Result r = Cli(c.command + QStringList{folder.Path(c.file)});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(ImageSize(folder.Path(c.file)), c.size);
    }

    // A curve file of another kind is refused before any training.
    const Result wrong = Cli({"train", "--curve", folder.Path("curve.txt")});
    EXPECT_EQ(wrong.code, 2);
    EXPECT_EQ(wrong.out, "");
    EXPECT_TRUE(wrong.err.contains("--curve")) << wrong.err.toStdString();
}

// A picture's titles, axes, legends and labels are in the run's language, as its messages are;
// numbers are written alike in both.
TEST_F(TovrimCliCharts, PicturesSpeakTheLanguageOfTheRun)
{
    struct Case {
        QString language;
        QStringList curve, map;
    };
    const Case cases[] = {
        {"LANGUAGE=en",
         {"train 2-5-2-1, seed 1: 1 press × 200 epochs over the 121 sums", "epoch", "mean squared error (log)",
          "error since creation (as the window shows it)", "error over the 121 sums now", "right answers of 121"},
         {"a + b as the network in seed1.net answers", "20 × output− (a + b)", "outlined:wrong answer"}},
        {"LANGUAGE=ja",
         {"train 2-5-2-1、シード 1: 121 通りの足し算で 1 回 × 200 エポック", "エポック", "平均二乗誤差（対数）",
          "作成からの誤差（ウィンドウの表示）", "その時点の121 通りの足し算の誤差", "121 問中の正解数"},
         {"seed1.net のネットワークが答える a + b", "20 × 出力− (a + b)", "太枠:間違った答え"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language.toStdString());
        const QString curve = folder.Path("curve.svg"), map = folder.Path("map.svg");
        ASSERT_EQ(Cli({"train", "--seed", "1", "--epochs", "200", "--curve", curve}, {}, {c.language}).code, 0);
        ASSERT_EQ(Cli({"table", Trained, "--svg", map}, {}, {c.language}).code, 0);
        const QString curveText = SvgText(curve), mapText = SvgText(map);
        for (const QString& text : c.curve) EXPECT_TRUE(curveText.contains(text)) << text.toStdString();
        for (const QString& text : c.map) EXPECT_TRUE(mapText.contains(text)) << text.toStdString();
        EXPECT_TRUE(curveText.contains("1e-02")) << curveText.toStdString();
    }
}

// A 2-1 network whose weights are all 0 answers 10 to every sum: far too much for 0 + 0, far too
// little for 10 + 10, right for 5 + 5 and wrong, so outlined, for both others.
TEST_F(TovrimCliCharts, AnswerMapColoursEachSumByItsError)
{
    const QString zero = folder.Write("zero.net", testfiles::NetworkText({2, 1}, {0, 0, 0}));
    const QString png = folder.Path("map.png");
    ASSERT_EQ(Cli({"table", zero, "--png", png}).code, 0);
    const QImage map(png);
    struct Case {
        int a, b;
        QColor fill;
        bool outlined;
    };
    const Case cases[] = {
        {0, 0, QColor(178, 24, 43), true},
        {10, 10, QColor(33, 102, 172), true},
        {5, 5, QColor(247, 247, 247), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " + " << c.b);
        const QRect cell = AnswerMapCell(AdditionTask(), c.a, c.b);
        EXPECT_EQ(map.pixelColor(cell.topLeft() + QPoint(8, 8)), c.fill);
        EXPECT_EQ(map.pixelColor(cell.topLeft() + QPoint(3, 3)) == Qt::black, c.outlined);
    }
}

} // namespace
