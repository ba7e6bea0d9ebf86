// tovrim-cli on networks of any shape: create, run and test, run as a script would run them.

#include "BroxFann.h"
#include "CliRunner.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <memory>
#include <cmath>

namespace {

using testfiles::Num;

// A 2-3-2 network with every weight fixed, and what the library itself answers for inputs.
const std::vector<float> Weights232{0.5f, -1.25f, 0.75f, 2.0f, 0.125f, -0.5f, -0.3f, 1.1f, 0.2f,
                                    1.5f, -2.0f, 0.25f, 0.1f, -0.7f, 0.9f, 1.3f, -0.05f};

std::string LibraryLine(const QString& network, float x, float y)
{
    TBroxFann net(network);
    const float in[] = {x, y};
    float out[2];
    net.Run(in, out);
    return Num(out[0]) + " " + Num(out[1]);
}

TEST(TovrimCliNetworks, CreateMakesTheAskedLayers)
{
    const testfiles::Folder folder;
    struct Case {
        QStringList arguments;
        QString layers;
    };
    const Case cases[] = {
        {{"3", "4", "2"}, R"([{"bias":1,"neurons":3},{"activation_functions":["sigmoid"],"bias":1,"neurons":4},{"activation_functions":["sigmoid"],"bias":0,"neurons":2}])"},
        {{"1", "1"}, R"([{"bias":1,"neurons":1},{"activation_functions":["sigmoid"],"bias":0,"neurons":1}])"},
        {{"2", "8", "8", "1", "--connection-rate", "0.5"},
         R"([{"bias":1,"neurons":2},{"activation_functions":["sigmoid"],"bias":1,"neurons":8},{"activation_functions":["sigmoid"],"bias":1,"neurons":8},)"
         R"({"activation_functions":["sigmoid"],"bias":0,"neurons":1}])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const QString net = folder.Path("n.net");
        const Result created = Cli(QStringList{"create", "-o", net} + c.arguments);
        ASSERT_EQ(created.code, 0) << created.err.toStdString();
        const Result info = Cli({"info", "--json", net});
        const QJsonObject o = QJsonDocument::fromJson(info.out).object();
        EXPECT_EQ(QJsonDocument(o.value("layers").toArray()).toJson(QJsonDocument::Compact), c.layers);
    }

    // The functions reach the file (a neuron is "(inputs, function, steepness)"; sigmoid_symmetric
    // is 5, linear 0), and a seed gives the same weights again.
    const QString a = folder.Path("a.net"), b = folder.Path("b.net"), other = folder.Path("c.net");
    ASSERT_EQ(Cli({"create", "2", "1", "1", "-o", a, "--seed", "7", "--hidden-function", "sigmoid_symmetric",
                   "--output-function", "FANN_LINEAR"})
                  .code,
              0);
    const QByteArray text = Contents(a);
    EXPECT_TRUE(text.contains("(3, 5, 5.")) << text.toStdString();
    EXPECT_TRUE(text.contains("(2, 0, 5.")) << text.toStdString();
    Cli({"create", "2", "1", "1", "-o", b, "--seed", "7", "--hidden-function", "sigmoid_symmetric", "--output-function", "linear"});
    Cli({"create", "2", "1", "1", "-o", other, "--seed", "8", "--hidden-function", "sigmoid_symmetric", "--output-function", "linear"});
    EXPECT_EQ(Contents(b), text);
    EXPECT_NE(Contents(other), text);
}

// Every weight of a network file, as the library saved it.
std::vector<double> FileWeights(const QByteArray& text)
{
    const QString all = QString::fromUtf8(text);
    const qsizetype start = all.indexOf("connections (connected_to_neuron, weight)=");
    std::vector<double> weights;
    static const QRegularExpression pair("\\((\\d+), ([^)]+)\\)");
    for (auto it = pair.globalMatch(all, start); it.hasNext();) weights.push_back(it.next().captured(2).toDouble());
    return weights;
}

// The settings that start a training: the error function and a shortcut network reach the file,
// the starting weights come from the range or the data asked for, reproducibly with a seed.
TEST(TovrimCliNetworks, TrainingStartsAsAsked)
{
    const testfiles::Folder folder;
    const QString net = folder.Path("n.net"), again = folder.Path("again.net");
    ASSERT_EQ(Cli({"create", "2", "3", "1", "-o", net, "--shortcut", "--error-function", "linear",
                   "--init-weights", "0.25,0.5", "--seed", "2"})
                  .code,
              0);
    const QByteArray text = Contents(net);
    EXPECT_TRUE(text.contains("\nnetwork_type=1\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\ntrain_error_function=0\n")) << text.toStdString();
    const std::vector<double> weights = FileWeights(text);
    // Shortcut, with the input layer's bias alone: the hidden layer fed by the input layer
    // (3 x 3), the output by both (3 + 3).
    ASSERT_EQ(weights.size(), 15u);
    for (const double w : weights) EXPECT_TRUE(w >= 0.25 && w <= 0.5) << w;
    ASSERT_EQ(Cli({"create", "2", "3", "1", "-o", again, "--shortcut", "--error-function", "linear",
                   "--init-weights", "0.25,0.5", "--seed", "2"})
                  .code,
              0);
    EXPECT_EQ(Contents(again), text);

    // Widrow and Nguyen's start from the data: the same with the same seed, another without it.
    const QString data = folder.Write("wide.data", "3 2 1\n0 0\n0\n5 10\n1\n10 20\n0\n");
    const QString fresh = folder.Path("fresh.net");
    ASSERT_EQ(Cli({"create", "2", "4", "1", "-o", fresh, "--seed", "1"}).code, 0);
    const auto started = [&](const QString& out, const QStringList& more) {
        const Result r = Cli(QStringList{"train-file", fresh, data, "-o", out, "--max-epochs", "0", "--init-weights",
                                         "widrow-nguyen"} + more);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return Contents(out);
    };
    const QByteArray seeded = started(folder.Path("w1.net"), {"--seed", "5"});
    EXPECT_EQ(started(folder.Path("w2.net"), {"--seed", "5"}), seeded);
    EXPECT_NE(started(folder.Path("w3.net"), {"--seed", "6"}), seeded);
    EXPECT_NE(FileWeights(seeded), FileWeights(Contents(fresh)));

    const QString kept = folder.Write("kept.net", "keep me");
    const QString flat = folder.Write("flat.data", "2 2 1\n1 1\n0\n1 1\n1\n");
    const TCliCase refused[] = {
        {{"create", "2", "1", "-o", kept, "--init-weights", "1,-1"}, 2, "'1,-1'"},
        {{"create", "2", "1", "-o", kept, "--init-weights", "widrow-nguyen"}, 2, "'widrow-nguyen'"},
        {{"create", "2", "1", "-o", kept, "--init-weights", "0,inf"}, 2, "'0,inf'"},
        {{"create", "2", "1", "-o", kept, "--shortcut", "--connection-rate", "0.5"}, 2, "tovrim-cli: --connection-rate と --shortcut は一緒に指定できません"},
        {{"create", "2", "1", "-o", kept, "--error-function", "cubic"}, 2, "'cubic'"},
        {{"train-file", fresh, flat, "-o", kept, "--init-weights", "widrow-nguyen"}, 1, "Widrow-Nguyen"},
    };
    ExpectEach(refused, [&](const Result&) { EXPECT_EQ(Contents(kept), "keep me"); });
}

// Outputs are the library's own, as the shortest text that reads back as the same float, in the
// C format whatever the locale.
TEST(TovrimCliNetworks, RunGivesTheLibrarysOutputs)
{
    const testfiles::Folder folder;
    const QString net = folder.Write("n.net", testfiles::NetworkText({2, 3, 2}, Weights232));
    const QString first = QString::fromStdString(LibraryLine(net, 0.25f, -0.5f));
    const QString second = QString::fromStdString(LibraryLine(net, 0.1f, 2.0f));
    ASSERT_NE(first, second);
    struct Case {
        QStringList arguments;
        QByteArray input;
        QString out;
    };
    const Case cases[] = {
        {{"0.25", "-0.5"}, {}, first + "\n"},
        {{"--", "+2.5e-1", "-.5"}, {}, first + "\n"},
        {{}, "0.25 -0.5\n  1e-1\t2\r\n", first + "\n" + second + "\n"},
        {{}, "", ""},
    };
    for (const QStringList& environment : {QStringList{}, QStringList{"LC_ALL=de_DE.UTF-8"}})
        for (const Case& c : cases) {
            SCOPED_TRACE((c.arguments.join(' ') + " | " + QString::fromUtf8(c.input) + " " + environment.join(' ')).toStdString());
            const Result r = Cli(QStringList{"run", net} + c.arguments, c.input, environment);
            EXPECT_EQ(r.code, 0) << r.err.toStdString();
            EXPECT_EQ(QString(r.out), c.out);
        }
}

// A 2-1 network whose weights are all 0 answers 0.5 to everything: against the outputs 0.5 and
// 1 its errors are 0 and 0.5, so the error is 0.125 and one output fails at the limit 0.35.
TEST(TovrimCliNetworks, TestMeasuresTheErrorOnAFile)
{
    const testfiles::Folder folder;
    const QString net = folder.Write("zero.net", testfiles::NetworkText({2, 1}, {0, 0, 0}));
    const QString data = folder.Write("d.data", "2 2 1\n0 0\n0.5\n1 1\n1\n");
    // The outputs are values, so their errors follow in the data's units: the desired values' mean
    // is 0.75, their squared deviations 0.125, so R² is 1 - 0.25 / 0.125.
    const QByteArray expected = "samples: 2\nmse: 0.125\nbit fail: 1 (limit 0.35)\nlargest error per output: 0.5\n"
                                "mean squared error per output: 0.125\n"
                                "mean absolute error per output: 0.25\n"
                                "R² per output (- where the desired values are all one value): -1\n"
                                "over all outputs: mean squared error 0.125, mean absolute error 0.25\n";
    const QStringList english{"LANGUAGE=en"};
    const Result text = Cli({"test", net, data}, {}, english);
    ASSERT_EQ(text.code, 0) << text.err.toStdString();
    EXPECT_EQ(text.out, expected);
    EXPECT_EQ(Cli({"test", net, "-"}, Contents(data), english).out, expected);
    const Result json = Cli({"test", "--json", net, data});
    const QJsonObject o = QJsonDocument::fromJson(json.out).object();
    EXPECT_EQ(o.value("mse").toDouble(), 0.125);
    EXPECT_EQ(o.value("bit_fail").toInt(), 1);
    EXPECT_EQ(o.value("bit_fail_limit").toDouble(), 0.35);
    EXPECT_EQ(o.value("max_error").toArray(), QJsonArray{0.5});
}

// A scaled network is tested on the scaled values that it trains on, its largest errors in the
// data's own units (those of run's answers): each figure says which, in text and JSON. Every
// command that scales names every column that cannot be scaled.
TEST(TovrimCliNetworks, ScaledNetworksLabelTheirUnits)
{
    const testfiles::Folder folder;
    const QString raw = folder.Write("raw.data", "4 1 1\n0\n0\n10\n20\n20\n40\n30\n60\n");
    const QString fresh = folder.Path("fresh.net"), scaled = folder.Path("scaled.net");
    ASSERT_EQ(Cli({"create", "1", "3", "1", "--seed", "1", "-o", fresh}).code, 0);
    ASSERT_EQ(Cli({"train-file", fresh, raw, "-o", scaled, "--scale", "--max-epochs", "20"}).code, 0);
    const Result text = Cli({"test", scaled, raw}, {}, {"LANGUAGE=en"});
    ASSERT_EQ(text.code, 0) << text.err.toStdString();
    const QRegularExpressionMatch said =
        QRegularExpression("^samples: 4\\nmse \\(scaled units\\): (\\S+)\\nbit fail \\(scaled units\\): \\d+ \\(limit "
                           "0\\.35\\)\\nlargest error per output \\(the data's units\\): (\\S+)\\n"
                           "mean squared error per output \\(the data's units\\): \\S+\\n(?:.*\\n){3}$")
            .match(QString::fromUtf8(text.out));
    ASSERT_TRUE(said.hasMatch()) << text.out.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(Cli({"test", "--json", scaled, raw}).out).object();
    EXPECT_EQ(json.value("units").toObject(),
              (QJsonObject{{"mse", "scaled"}, {"bit_fail", "scaled"}, {"max_error", "raw"}}));
    EXPECT_EQ(static_cast<float>(json.value("mse").toDouble()), said.captured(1).toFloat());
    const float largest = static_cast<float>(json.value("max_error").toArray().at(0).toDouble());
    EXPECT_EQ(largest, said.captured(2).toFloat());
    const QStringList answers = QString::fromUtf8(Cli({"run", scaled}, "0\n10\n20\n30\n").out).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(answers.size(), 4);
    float farthest = 0.0f;
    for (int k = 0; k < 4; ++k) farthest = std::max(farthest, std::abs(answers[k].toFloat() - 20.0f * static_cast<float>(k)));
    EXPECT_EQ(largest, farthest);
    // Unscaled, every figure is in the data's units, and the text says nothing of units.
    EXPECT_EQ(QJsonDocument::fromJson(Cli({"test", "--json", fresh, raw}).out).object().value("units").toObject(),
              (QJsonObject{{"mse", "raw"}, {"bit_fail", "raw"}, {"max_error", "raw"}}));
    EXPECT_FALSE(QString::fromUtf8(Cli({"test", fresh, raw}, {}, {"LANGUAGE=en"}).out).contains("units"));

    // Inputs of one value throughout are scaled to the middle, said once by number and name.
    const QString constant = folder.Write("constant.data", "3 3 1\n1 0 5\n0\n1 1 5\n1\n1 2 5\n0.5\n");
    folder.Write("constant.data.names", "tovrim-names 1\ninputs 3\nbias\nx\nflat\noutputs 1\ny\n");
    const QString fresh3 = folder.Path("fresh3.net"), kept = folder.Write("kept.net", "keep me");
    ASSERT_EQ(Cli({"create", "3", "2", "1", "-o", fresh3}).code, 0);
    for (const QStringList& command : {QStringList{"train-file", fresh3, constant, "--max-epochs", "5"},
                                       QStringList{"cascade", constant, "--max-neurons", "1"}}) {
        const QString trained = folder.Path("constant.net");
        const Result r = Cli(command + QStringList{"--scale", "-o", trained}, {}, {"LANGUAGE=en"});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(r.err.count("one value throughout"), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("1 (bias), 3 (flat)")) << r.err.toStdString();
        EXPECT_TRUE(std::isfinite(QJsonDocument::fromJson(Cli({"test", "--json", trained, constant}).out).object().value("mse").toDouble()));
    }
    // An output of one value throughout has nothing to scale by: refused.
    const QString flatOutput = folder.Write("flat-output.data", "3 3 1\n1 0 5\n0.5\n1 1 4\n0.5\n1 2 5\n0.5\n");
    const QString refused = "スケーリングできません: 出力 1 の値がすべて同じです";
    const TCliCase cases[] = {
        {{"train-file", fresh3, flatOutput, "-o", kept, "--scale"}, 1, refused},
        {{"cascade", flatOutput, "-o", kept, "--scale"}, 1, refused},
        {{"tune", flatOutput, "--layers", "3", "2", "1", "--epochs", "2", "--scale", "-o", kept}, 1, refused},
    };
    ExpectEach(cases, [&](const Result& r) {
        EXPECT_EQ(Contents(kept), "keep me");
        EXPECT_TRUE(r.out.isEmpty());
    });
}

// Failures name what is wrong (the line, for standard input) and exit with 1; wrong usage with 2.
TEST(TovrimCliNetworks, BadInputFailsCleanly)
{
    const testfiles::Folder folder;
    const QString net = folder.Write("n.net", testfiles::NetworkText({2, 3, 2}, Weights232));
    const QString wide = folder.Write("wide.data", "1 3 1\n0 0 0\n0\n");
    const QString missing = folder.Path("missing.data");
    const TCliCase cases[] = {
        {{"create", "3", "-o", folder.Path("x.net")}, 2, "SIZE", {}, ""},
        {{"create", "2", "0", "1", "-o", folder.Path("x.net")}, 2, "SIZE: 1 以上でなければなりません", {}, ""},
        {{"create", "2", "1", "--connection-rate", "-1", "-o", folder.Path("x.net")}, 2, "--connection-rate: 0 から 1 まででなければなりません", {}, ""},
        {{"create", "2", "1", "--connection-rate", "nan", "-o", folder.Path("x.net")}, 2, "'nan' は数ではありません", {}, ""},
        {{"run", net, "1", "nan"}, 1, "'nan' は浮動小数点数ではありません", {}, ""},
        {{"create", "2", "1"}, 2, "tovrim-cli: --output が必要です", {}, ""},
        {{"create", "2", "-1", "-o", folder.Path("x.net")}, 2, "SIZE", {}, ""},
        {{"run", net, "1"}, 1, "入力は 2 個必要ですが 1 個あります", {}, ""},
        {{"run", net, "1", "0,5"}, 1, "'0,5' は浮動小数点数ではありません", {}, ""},
        {{"run", net, "1", "1e99"}, 1, "'1e99' は 32 ビット浮動小数点数の範囲外です", {}, ""},
        {{"run", net, "1", std::string(100, '7').c_str()}, 1, "'" + QString(40, '7') + "…' は 32 ビット浮動小数点数の範囲外です", {}, ""},
        {{"run", net}, 1, "2 行目: 'x' は浮動小数点数ではありません", "1 2\n1 x\n3 4\n", QString::fromStdString(LibraryLine(net, 1, 2)) + "\n"},
        {{"run", net}, 1, "2 行目: 入力は 2 個必要ですが 0 個あります", "1 2\n\n", QString::fromStdString(LibraryLine(net, 1, 2)) + "\n"},
        // A line is bounded (1 MiB of blanks and 1 KiB a number): one with no end is refused at the bound,
        // after the answers before it; a long line within it is answered.
        {{"run", net}, 1, "2 行目: 1050624 バイトより長い行です", "1 2\n" + QByteArray(3 << 20, '0'), QString::fromStdString(LibraryLine(net, 1, 2)) + "\n"},
        {{"run", net}, 0, "", "1" + QByteArray(1 << 20, ' ') + "2\n", QString::fromStdString(LibraryLine(net, 1, 2)) + "\n"},
        {{"run", "-"}, 2, "NET", "1 2\n", ""},
        {{"test", "-", "-"}, 2, "NET と DATA", {}, ""},
        {{"test", net, wide}, 1, wide, {}, ""},
        {{"test", net, missing}, 1, missing, {}, ""},
    };
    ExpectEach(cases);
}

// run over a long input answers every line, whatever block its bytes arrive in; a script
// that writes one line and waits gets that line's answer without closing its end.
TEST(TovrimCliNetworks, RunAnswersLongInputsAndEachLineAtOnceAsACoProcess)
{
    const testfiles::Folder folder;
    const QString net = folder.Write("n.net", testfiles::NetworkText({2, 3, 2}, Weights232));
    const std::pair<const char*, float> inputs[] = {{"0.5 -1", 0.5f}, {"  +2.25\t1e-3\r", 2.25f}, {"-.5 7", -0.5f}};
    const float seconds[] = {-1.0f, 1e-3f, 7.0f};
    // The library's answer to each of the three lines, worked out once.
    std::string answers[3];
    for (int k = 0; k < 3; ++k) answers[k] = LibraryLine(net, inputs[k].second, seconds[k]) + "\n";
    std::string text, expected;
    constexpr int Lines = 20000;
    for (int i = 0; i < Lines; ++i) {
        text += inputs[i % 3].first + std::string("\n");
        expected += answers[i % 3];
    }
    text.pop_back();  // the last line without its line end
    const Result all = Cli({"run", net}, QByteArray::fromStdString(text));
    EXPECT_EQ(all.code, 0) << all.err.toStdString();
    EXPECT_EQ(all.out.toStdString(), expected);

    QProcess process;
    process.start(QStringLiteral(TOVRIM_CLI), {"run", net});
    for (int i = 0; i < 3; ++i) {
        process.write(QByteArray(inputs[i].first) + "\n");
        // The answer comes while standard input stays open.
        while (!process.canReadLine()) ASSERT_TRUE(process.waitForReadyRead(60000)) << i;
        EXPECT_EQ(process.readLine().toStdString(), LibraryLine(net, inputs[i].second, seconds[i]) + "\n");
    }
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(process.readAll().isEmpty());
}

// A network that create writes loads again, however large: nothing caps the file a command
// reads below what the library reads.
TEST(TovrimCliNetworks, LargeCreatedNetworksLoad)
{
    const testfiles::Folder folder;
    const QString net = folder.Path("large.net");
    const Result created = Cli({"create", "300", "300", "2", "--seed", "3", "-o", net});
    ASSERT_EQ(created.code, 0) << created.err.toStdString();
    ASSERT_GT(Contents(net).size(), 2000000);
    const Result info = Cli({"info", net, "--json"});
    EXPECT_EQ(info.code, 0) << info.err.toStdString();
    EXPECT_TRUE(info.out.contains("90902")) << info.out.toStdString();
    std::string inputs;
    for (int i = 0; i < 300; ++i) inputs += (i % 2 ? " 0.25" : " -1");
    const Result run = Cli({"run", net}, QByteArray::fromStdString(inputs + "\n"));
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.count('\n'), 1);
}

#ifdef __linux__
// Commands that paint nothing load nothing of Qt Gui, Widgets or Charts; those that paint are
// handed to the program that has them, and still write their pictures. The dynamic loader
// names every library that it loads.
TEST(TovrimCliNetworks, OnlyCommandsThatPaintLoadThePictureLibraries)
{
    const testfiles::Folder folder;
    const QString net = folder.Write("n.net", testfiles::NetworkText({2, 3, 1}, {0.5f, -1.0f, 0.25f, 1.0f, 0.5f, -0.5f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f}));
    const QString data = folder.Write("d.data", "1 2 1\n0 0\n0\n");
    struct TCase {
        QStringList arguments;
        bool paints;
    };
    const TCase cases[] = {
        {{"info", net}, false},
        {{"run", net, "1", "2"}, false},
        {{"test", net, data}, false},
        {{"create", "2", "3", "1", "-o", folder.Path("c.net")}, false},
        {{"train-file", net, data, "-o", folder.Path("t.net"), "--max-epochs", "2", "--curve", folder.Path("c.csv")}, false},
        {{"draw", net, folder.Path("d.png")}, true},
        {{"train-file", net, data, "-o", folder.Path("t.net"), "--max-epochs", "2", "--curve", folder.Path("c.svg")}, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Result r = Cli(c.arguments, {}, {"LD_DEBUG=files"});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        for (const char* library : {"libQt6Gui", "libQt6Widgets", "libQt6Charts"})
            EXPECT_EQ(r.err.contains(QLatin1String(library)), c.paints) << library;
    }
    EXPECT_FALSE(QImage(folder.Path("d.png")).isNull());
    EXPECT_TRUE(Contents(folder.Path("c.svg")).startsWith("<?xml"));
}
#endif
// Trained with --scale on raw sums, a network answers raw values: 3 4 gives 7, and test measures
// it in the data's units.
TEST(TovrimCliNetworks, ScaledTrainingRunsOnRawValues)
{
    const testfiles::Folder folder;
    const QString data = folder.Write("raw.data", testfiles::RawSumsText());
    const QString fresh = folder.Path("fresh.net"), scaled = folder.Path("scaled.net");
    ASSERT_EQ(Cli({"create", "2", "5", "2", "1", "--seed", "4", "-o", fresh}).code, 0);
    const Result trained = Cli({"train-file", fresh, data, "-o", scaled, "--scale", "--max-epochs", "3000"});
    ASSERT_EQ(trained.code, 0) << trained.err.toStdString();
    // info tells the two apart.
    for (const auto& [net, scaling] : {std::pair{fresh, false}, std::pair{scaled, true}})
        EXPECT_EQ(QJsonDocument::fromJson(Cli({"info", "--json", net}).out).object().value("scaled"), QJsonValue(scaling));
    const Result run = Cli({"run", scaled, "3", "4"});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(std::lround(run.out.trimmed().toDouble()), 7) << run.out.toStdString();
    // test's largest error is that of run's raw answers against the raw sums.
    QByteArray inputs;
    for (int a = 0; a <= 10; ++a)
        for (int b = 0; b <= 10; ++b) inputs += QByteArray::number(a) + ' ' + QByteArray::number(b) + '\n';
    const QList<QByteArray> answers = Cli({"run", scaled}, inputs).out.trimmed().split('\n');
    ASSERT_EQ(answers.size(), 121);
    float largest = 0.0f;
    for (int i = 0; i < 121; ++i) largest = std::max(largest, std::abs(answers[i].toFloat() - float(i / 11 + i % 11)));
    const Result test = Cli({"test", "--json", scaled, data});
    EXPECT_FLOAT_EQ(float(QJsonDocument::fromJson(test.out).object().value("max_error").toArray().at(0).toDouble()),
                    largest);
}

// cascade grows a network of inputs and outputs only until it answers the 121 sums; the library
// and Tovrim read what it saved, the same seed gives the same file, and a curve holds a point per
// neuron added.
TEST(TovrimCliNetworks, CascadeGrowsANetworkThatLearnsTheSums)
{
    const testfiles::Folder folder;
    const QString data = folder.Path("sums.data"), grown = folder.Path("grown.net"), again = folder.Path("again.net"),
                  curve = folder.Path("curve.csv");
    ASSERT_EQ(Cli({"make-data", data}).code, 0);
    const QStringList cascade{"cascade", data, "--seed", "1", "--desired-error", "0.00001"};
    const Result grew = Cli(cascade + QStringList{"-o", grown, "--curve", curve});
    ASSERT_EQ(grew.code, 0) << grew.err.toStdString();
    const QList<QByteArray> lines = grew.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2);
    const int added = lines[1].mid(lines[1].lastIndexOf(' ') + 1).toInt();
    EXPECT_GT(added, 0);

    const std::unique_ptr<fann, void (*)(fann*)> library(fann_create_from_file(grown.toLocal8Bit().constData()),
                                                         fann_destroy);
    ASSERT_TRUE(library);
    EXPECT_EQ(fann_get_network_type(library.get()), FANN_NETTYPE_SHORTCUT);
    EXPECT_EQ(fann_get_num_layers(library.get()), 2u + unsigned(added));
    EXPECT_TRUE(Cli({"table", grown}).out.trimmed().endsWith("121/121 正解"));

    ASSERT_EQ(Cli(cascade + QStringList{"-o", again}).code, 0);
    EXPECT_EQ(Contents(again), Contents(grown));

    // A point per round (0, 1, ... neurons added) and one after the outputs' last training.
    const QList<QByteArray> points = Contents(curve).trimmed().split('\n');
    ASSERT_EQ(points.size(), added + 3);
    EXPECT_EQ(points[0], "neurons,mse");
    for (int n = 0; n <= added; ++n) EXPECT_TRUE(points[n + 1].startsWith(QByteArray::number(n) + ',')) << points[n + 1].toStdString();
    EXPECT_TRUE(points.back().startsWith(QByteArray::number(added) + ','));
}

// A network whose weights are not numbers grows into no file.
TEST(TovrimCliNetworks, CascadeSavesNoDivergedNetwork)
{
    const testfiles::Folder folder;
    const QString data = folder.Path("sums.data"), start = folder.Path("start.net"), nan = folder.Path("nan.net"),
                  out = folder.Path("out.net");
    ASSERT_EQ(Cli({"make-data", data}).code, 0);
    ASSERT_EQ(Cli({"cascade", data, "--seed", "1", "--max-neurons", "0", "-o", start}).code, 0);
    QByteArray text = Contents(start);
    const QByteArray connections = "connections (connected_to_neuron, weight)=";
    const qsizetype weight = text.indexOf(", ", text.indexOf(connections) + connections.size()) + 2;
    text.replace(weight, text.indexOf(')', weight) - weight, "nan");
    QFile file(nan);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    // Not finite when loaded: refused as such, before the training that it would spoil.
    const Result result = Cli({"cascade", data, "--from", nan, "--max-neurons", "2", "-o", out});
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.err, "tovrim-cli: " + nan + ": 読み込んだ時点でネットワークが有限ではありません: 重みに有限でない数があり、学習では直りません\n");
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_FALSE(QFile::exists(out));
    // Outputs too large for a float's square: the error is infinite before the first neuron, and the
    // message counts neurons, not epochs.
    const QString huge = folder.Write("huge.data", "2 2 1\n0 0\n1e30\n1 1\n-1e30\n");
    const Result diverged = Cli({"cascade", huge, "--output-function", "linear", "--seed", "1", "--max-neurons", "2",
                                 "-o", out});
    EXPECT_EQ(diverged.code, 1);
    EXPECT_TRUE(diverged.err.contains("学習が発散しました（0 ニューロン追加で）")) << diverged.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

// tune trains every candidate from the same start: in parallel each gives exactly the error it
// gives one at a time and alone (SARPROP's random draws included), the table is best first, the
// best network is saved, and the chart names every candidate.
TEST(TovrimCliNetworks, TuneGivesTheSameResultsInParallelAndSortsThem)
{
    const testfiles::Folder folder;
    const QString data = folder.Path("sums.data");
    ASSERT_EQ(Cli({"make-data", data}).code, 0);
    const QStringList tune{"tune", data, "--layers", "2", "5", "2", "1", "--seed", "3", "--epochs", "300",
                           "--hidden-functions", "sigmoid,elliot", "--json"};
    const auto errors = [](const Result& r) {
        std::map<QString, double> byName;
        for (const QJsonValue row : QJsonDocument::fromJson(r.out).array())
            byName[row["candidate"].toString()] = row["mse"].toDouble();
        return byName;
    };
    const QString parallelNet = folder.Path("p.net"), serialNet = folder.Path("s.net"), chart = folder.Path("c.svg");
    const Result parallel = Cli(tune + QStringList{"--jobs", "4", "-o", parallelNet, "--chart", chart});
    const Result serial = Cli(tune + QStringList{"--jobs", "1", "-o", serialNet});
    ASSERT_EQ(parallel.code, 0) << parallel.err.toStdString();
    ASSERT_EQ(serial.code, 0) << serial.err.toStdString();
    const std::map<QString, double> byName = errors(parallel);
    ASSERT_EQ(byName.size(), 10u);
    EXPECT_EQ(byName, errors(serial));
    EXPECT_EQ(Contents(parallelNet), Contents(serialNet));
    for (const QString alone : {"sarprop elliot", "rprop sigmoid"}) {
        const QStringList parts = alone.split(' ');
        const Result one = Cli(QStringList{"tune", data, "--layers", "2", "5", "2", "1", "--seed", "3", "--epochs", "300",
                                           "--algorithms", parts[0], "--hidden-functions", parts[1], "--json"});
        EXPECT_EQ(errors(one), (std::map<QString, double>{{alone, byName.at(alone)}}));
    }

    // Best first; the saved network is the first's: its error on the data is the least.
    const QJsonArray rows = QJsonDocument::fromJson(parallel.out).array();
    for (qsizetype i = 1; i < rows.size(); ++i) EXPECT_LE(rows[i - 1]["mse"].toDouble(), rows[i]["mse"].toDouble());
    EXPECT_TRUE(QFile::exists(parallelNet));

    const QByteArray svg = Contents(chart);
    for (const auto& [name, mse] : byName) EXPECT_EQ(svg.count(">" + name.toUtf8() + "<"), 1) << name.toStdString();
}

} // namespace
