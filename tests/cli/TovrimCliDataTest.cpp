// tovrim-cli on a user's own data: a table imported with its names, split by a seed, and a
// network's classification report on it, run as a script would run them.

#include "CliRunner.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <string>

namespace {

// Two inputs and a text class column, quoted where a field holds the delimiter; the classes sort
// as cat, dog, emu (outputs 1, 2, 3).
const std::string Animals = "\xEF\xBB\xBFx,y,\"kind, as seen\"\r\n"
                            "1,0,cat\r\n"
                            "1,0,cat\r\n"
                            "0,1,dog\r\n"
                            "0,0,dog\r\n"
                            "0,0,emu\r\n"
                            "1,1,emu\r\n";
const std::string AnimalsData = "6 2 3\n1 0\n1 0 0\n1 0\n1 0 0\n0 1\n0 1 0\n0 0\n0 1 0\n0 0\n0 0 1\n1 1\n0 0 1\n";
const std::string AnimalsNames = "tovrim-names 1\ninputs 2\nx\ny\nclasses 3\nkind, as seen\ncat\ndog\nemu\n";

// A 2-3 sigmoid network whose answers are fixed: output 1 follows x, output 2 follows y, output 3
// is sigmoid(0.5) throughout. So (1,0) is cat, (0,1) dog, (0,0) emu, and (1,1) a tie of cat and
// dog that the first, cat, wins: on Animals, rows 4 (dog as emu) and 6 (emu as cat) are wrong.
std::string AnimalsNetwork()
{
    return testfiles::NetworkText({2, 3}, {4, 0, 0, 0, 4, 0, 0, 0, 1});
}

class TovrimCliData : public testing::Test {
protected:
    QStringList Files() const
    {
        return QDir(folder.Path(".")).entryList(QDir::Files, QDir::Name);
    }

    const testfiles::Folder folder;
};

// A table with a byte-order mark, CR LF, a header and a quoted name gives the library's data and
// its names; from standard input the same, and to standard output the data alone.
TEST_F(TovrimCliData, ImportWritesTheDataAndItsNames)
{
    const QString table = folder.Write("animals.csv", Animals);
    const QString data = folder.Path("animals.data");
    const Result r = Cli({"import", table, "--class", "3", "-o", data});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(Contents(data).toStdString(), AnimalsData);
    EXPECT_EQ(Contents(data + ".names").toStdString(), AnimalsNames);
    EXPECT_TRUE(r.out.contains("6")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("cat, dog, emu")) << r.out.toStdString();

    const QString piped = folder.Path("piped.data");
    ASSERT_EQ(Cli({"import", "-", "--class", "3", "--header", "-o", piped}, QByteArray::fromStdString(Animals)).code, 0);
    EXPECT_EQ(Contents(piped).toStdString(), AnimalsData);
    EXPECT_EQ(Contents(piped + ".names").toStdString(), AnimalsNames);
    const Result out = Cli({"import", table, "--class", "3", "-o", "-"});
    EXPECT_EQ(out.code, 0) << out.err.toStdString();
    EXPECT_EQ(out.out.toStdString(), AnimalsData);

    // Columns chosen, a class order given, a tab delimiter: the outputs follow that order.
    const QString tsv = folder.Write("t.tsv", "a\tb\tc\tk\n1\t2\t3\tno\n4\t5\t6\tyes\n");
    const QString chosen = folder.Path("chosen.data");
    ASSERT_EQ(Cli({"import", tsv, "-d", "tab", "--inputs", "c,a", "--skip", "2", "--class", "k", "--classes",
                   "yes,no", "-o", chosen})
                  .code,
              0);
    EXPECT_EQ(Contents(chosen), "2 2 2\n3 1\n0 1\n6 4\n1 0\n");
    EXPECT_EQ(Contents(chosen + ".names"), "tovrim-names 1\ninputs 2\nc\na\nclasses 2\nk\nyes\nno\n");
    // Numeric outputs keep their columns' names.
    const QString numeric = folder.Path("numeric.data");
    ASSERT_EQ(Cli({"import", tsv, "--skip", "k", "--outputs", "3", "-o", numeric}).code, 0);
    EXPECT_EQ(Contents(numeric), "2 2 1\n1 2\n3\n4 5\n6\n");
    EXPECT_EQ(Contents(numeric + ".names"), "tovrim-names 1\ninputs 2\na\nb\noutputs 1\nc\n");
}

// Every bad table is refused with its line and column, and nothing is written; a wrong option
// is a usage error before the table is read.
TEST_F(TovrimCliData, ImportRefusesBadTablesAndWritesNothing)
{
    const QString kept = folder.Write("kept.data", "keep me");
    const auto table = [&](const char* name, const std::string& text) { return folder.Write(name, text); };
    const QString ragged = table("ragged.csv", "x,y,k\n1,2,a\n1,b\n");
    const QString empty = table("empty.csv", "x,y,k\n1,2,a\n3,,b\n");
    const QString text = table("text.csv", "x,y,k\n1,2,a\n3,four,b\n");
    const QString huge = table("huge.csv", "x,y,k\n1,2,a\n3,1e39,b\n");
    const QString oneClass = table("one.csv", "x,y,k\n1,2,a\n3,4,a\n");
    const QString noRows = table("norows.csv", "x,y,k\n");
    const QString unclosed = table("unclosed.csv", "x,y,k\n1,2,a\n3,\"4,b\n");
    const TCliCase cases[] = {
        {{"import", ragged, "--class", "k", "-o", kept}, 1, "3行目、3列目 (k): フィールドが 2 個あります（最初の行は 3 個）"},
        {{"import", empty, "--class", "k", "-o", kept}, 1, "3行目、2列目 (y): 空のフィールドです"},
        {{"import", text, "--class", "k", "-o", kept}, 1, "3行目、2列目 (y): 'four' は数ではありません"},
        {{"import", huge, "--class", "k", "-o", kept}, 1, "3行目、2列目 (y): '1e39' は 32 ビット浮動小数点数の範囲外です"},
        {{"import", oneClass, "--class", "k", "-o", kept}, 1, "にはクラスが 1 つしかありません: a"},
        {{"import", noRows, "--class", "k", "-o", kept}, 1, "見出し行の後に行がありません"},
        {{"import", unclosed, "--class", "k", "-o", kept}, 1, "3行目、2列目 (y): 引用符で囲まれたフィールドが閉じていません"},
        {{"import", ragged, "--class", "kind", "-o", kept}, 1, "kind という名前の列はありません"},
        {{"import", folder.Path("missing.csv"), "-o", kept}, 1, "missing.csv"},
        {{"import", ragged, "--class", "1-2", "-o", kept}, 2, "--class"},
        {{"import", ragged, "-d", "ab", "-o", kept}, 2, "--delimiter"},
        {{"import", ragged, "--class", "k", "--outputs", "2", "-o", kept}, 2, "tovrim-cli: --outputs と --class は一緒に指定できません"},
    };
    ExpectEach(cases, [&](const Result& r) {
        EXPECT_EQ(Contents(kept), "keep me");
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    });
    EXPECT_FALSE(QFile::exists(kept + ".names"));
}

// A seed gives the same parts again, another seed others; the parts hold every sample once,
// each class in proportion, with the names beside each; k folds give k pairs of files.
TEST_F(TovrimCliData, SplitIsReproducibleAndStratified)
{
    // 20 samples, 10 of each class, each told apart by its input.
    std::string csv = "v,k\n";
    for (int i = 0; i < 20; ++i) csv += std::to_string(i) + "," + (i % 2 ? "odd" : "even") + "\n";
    const QString data = folder.Path("all.data");
    ASSERT_EQ(Cli({"import", folder.Write("all.csv", csv), "--class", "k", "-o", data}).code, 0);
    const auto split = [&](const QString& seed, const QString& stem) {
        const QStringList files{folder.Path(stem + "-a.data"), folder.Path(stem + "-b.data")};
        const Result r = Cli({"split", data, "--fractions", "0.6,0.4", "--seed", seed, "-o", files[0], files[1]});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return std::pair{Contents(files[0]), Contents(files[1])};
    };
    const auto first = split("7", "first"), again = split("7", "again"), other = split("8", "other");
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);

    // Each part: its header, and 6 + 6 or 4 + 4 classes; every input once across the parts.
    QStringList inputs;
    for (const auto& [part, samples] : {std::pair{first.first, 12}, std::pair{first.second, 8}}) {
        const QStringList lines = QString::fromUtf8(part).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 1 + 2 * samples);
        EXPECT_EQ(lines[0], QString("%1 1 2").arg(samples));
        int even = 0;
        for (int s = 0; s < samples; ++s) {
            inputs << lines[1 + 2 * s];
            if (lines[2 + 2 * s] == "1 0") ++even;
        }
        EXPECT_EQ(even, samples / 2);
    }
    inputs.sort();
    EXPECT_EQ(inputs.removeDuplicates(), 0);
    EXPECT_EQ(inputs.size(), 20);
    EXPECT_EQ(Contents(folder.Path("first-a.data.names")), Contents(data + ".names"));

    const Result folds = Cli({"split", data, "--folds", "4", "--seed", "1", "-o", folder.Path("cv")});
    ASSERT_EQ(folds.code, 0) << folds.err.toStdString();
    for (int fold = 1; fold <= 4; ++fold) {
        const QString stem = folder.Path(QString("cv-%1-").arg(fold));
        EXPECT_TRUE(Contents(stem + "train.data").startsWith("15 1 2\n"));
        EXPECT_TRUE(Contents(stem + "test.data").startsWith("5 1 2\n"));
        EXPECT_EQ(Contents(stem + "test.data.names"), Contents(data + ".names"));
    }

    const QString kept = folder.Write("kept.data", "keep me");
    const TCliCase cases[] = {
        {{"split", data, "--fractions", "0.5,0.5", "-o", kept}, 2, "-o"},
        {{"split", data, "-o", kept}, 2, "--fractions"},
        {{"split", data, "--fractions", "0.5,-1", "-o", kept, folder.Path("x")}, 2, "--fractions"},
        {{"split", data, "--folds", "30", "--seed", "1", "-o", kept}, 1, "サンプル 20 個に 30 分割"},
        {{"split", data, "--fractions", "0.7", "-o", kept}, 2, "--fractions"},
    };
    ExpectEach(cases, [&](const Result&) { EXPECT_EQ(Contents(kept), "keep me"); });
}

// The classification report of a network whose answers are known: the data's side-car names the
// classes; --json gives the same counts; --confusion paints the matrix.
TEST_F(TovrimCliData, TestReportsTheClasses)
{
    const QString net = folder.Write("animals.net", AnimalsNetwork());
    const QString data = folder.Path("animals.data");
    ASSERT_EQ(Cli({"import", folder.Write("animals.csv", Animals), "--class", "3", "-o", data}).code, 0);

    const Result r = Cli({"test", net, data});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString out = QString::fromUtf8(r.out);
    EXPECT_TRUE(out.contains("正解率: 0.6666667（6 件中 4 件正解）")) << out.toStdString();
    EXPECT_TRUE(out.contains("     cat  dog  emu\n"
                             "cat  2    0    0\n"
                             "dog  0    1    1\n"
                             "emu  1    0    1\n"))
        << out.toStdString();

    const Result json = Cli({"test", net, data, "--json"});
    const QJsonObject report = QJsonDocument::fromJson(json.out).object().value("classification").toObject();
    EXPECT_EQ(QJsonDocument(report.value("confusion").toArray()).toJson(QJsonDocument::Compact), "[[2,0,0],[0,1,1],[1,0,1]]");
    EXPECT_EQ(report.value("right").toInt(), 4);
    const QJsonArray classes = report.value("classes").toArray();
    ASSERT_EQ(classes.size(), 3);
    EXPECT_EQ(classes[2].toObject().value("name").toString(), "emu");
    EXPECT_DOUBLE_EQ(classes[2].toObject().value("precision").toDouble(), 0.5);

    // Without the side-car, one-hot outputs are classes all the same, named by number; outputs
    // that are not one-hot wait for --classes.
    const QString bare = folder.Write("bare.data", Contents(data).toStdString());
    EXPECT_TRUE(Cli({"test", net, bare}).out.contains("   1  2  3\n1  2  0  0\n"));
    QString fuzzyText = QString::fromUtf8(Contents(data));
    const qsizetype firstOutputs = fuzzyText.indexOf('\n', fuzzyText.indexOf('\n') + 1) + 1;
    fuzzyText.replace(firstOutputs, fuzzyText.indexOf('\n', firstOutputs) - firstOutputs, "0.9 0.1 0");
    const QString fuzzy = folder.Write("fuzzy.data", fuzzyText.toStdString());
    const Result unasked = Cli({"test", net, fuzzy});
    ASSERT_EQ(unasked.code, 0) << unasked.err.toStdString();
    EXPECT_FALSE(unasked.out.contains("1  2  3")) << unasked.out.toStdString();
    EXPECT_TRUE(Cli({"test", net, fuzzy, "--classes"}).out.contains("   1  2  3\n1  2  0  0\n"));

    const QString png = folder.Path("confusion.png");
    const Result painted = Cli({"test", net, data, "--confusion", png});
    ASSERT_EQ(painted.code, 0) << painted.err.toStdString();
    EXPECT_EQ(painted.out, r.out);
    EXPECT_FALSE(QImage(png).isNull());
    const QString kept = folder.Write("kept.png", "keep me");
    const TCliCase cases[] = {
        {{"test", net, folder.Path("missing.data"), "--confusion", kept}, 1, "missing.data"},
        {{"test", net, data, "--confusion", folder.Path("c.txt")}, 2, "--confusion"},
    };
    ExpectEach(cases, [&](const Result&) { EXPECT_EQ(Contents(kept), "keep me"); });
}

// A network trained or grown on named data keeps the names beside it.
TEST_F(TovrimCliData, NamesTravelWithTheTrainedNetwork)
{
    const QString net = folder.Write("animals.net", AnimalsNetwork());
    const QString data = folder.Path("animals.data");
    ASSERT_EQ(Cli({"import", folder.Write("animals.csv", Animals), "--class", "3", "-o", data}).code, 0);
    const QString trained = folder.Path("trained.net");
    ASSERT_EQ(Cli({"train-file", net, data, "--max-epochs", "2", "-o", trained}).code, 0);
    EXPECT_EQ(Contents(trained + ".names").toStdString(), AnimalsNames);
    const QString grown = folder.Path("grown.net");
    ASSERT_EQ(Cli({"cascade", data, "--max-neurons", "1", "-o", grown}).code, 0);
    EXPECT_EQ(Contents(grown + ".names").toStdString(), AnimalsNames);
    // Tested on data without names, the network's name the classes.
    const QString bare = folder.Write("bare.data", AnimalsData);
    EXPECT_TRUE(Cli({"test", trained, bare}).out.contains("cat"));
}

// The classes that run answers, by the network's names or else by number; info shows the names.
TEST_F(TovrimCliData, RunAndInfoShowTheNames)
{
    const QString net = folder.Write("animals.net", AnimalsNetwork());
    const auto lastWords = [&](const QStringList& arguments) {
        const Result r = Cli(arguments, "1 0\n0 1\n0 0\n1 1\n");
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        QStringList words;
        for (const QString& line : QString::fromUtf8(r.out).split('\n', Qt::SkipEmptyParts))
            words << line.section(' ', -1);
        return words.join(' ');
    };
    // Without names, the classes are the outputs' numbers, counted from 0, as standard error says once.
    EXPECT_EQ(lastWords({"run", net, "--class"}), "0 1 2 0");
    const Result unnamed = Cli({"run", net, "--class"}, "1 0\n0 1\n", {"LANGUAGE=en"});
    EXPECT_EQ(unnamed.err.count("counted from 0"), 1) << unnamed.err.toStdString();
    EXPECT_TRUE(unnamed.err.contains("animals.net.names")) << unnamed.err.toStdString();
    const Result plain = Cli({"info", net});
    folder.Write("animals.net.names", AnimalsNames);
    EXPECT_EQ(lastWords({"run", net, "--class"}), "cat dog emu cat");
    EXPECT_TRUE(Cli({"run", net, "--class"}, "1 0\n").err.isEmpty());
    EXPECT_EQ(Cli({"run", net, "--class", "0", "1"}).out, Cli({"run", net, "0", "1"}).out.chopped(1) + " dog\n");

    const Result info = Cli({"info", net});
    EXPECT_EQ(info.out, plain.out + "入力: x, y\nkind, as seen のクラス: cat, dog, emu\n");
    const QJsonObject names = QJsonDocument::fromJson(Cli({"info", "--json", net}).out).object().value("names").toObject();
    EXPECT_EQ(QJsonDocument(names).toJson(QJsonDocument::Compact),
              R"({"class_column":"kind, as seen","classes":["cat","dog","emu"],"inputs":["x","y"]})");
}

// Outputs that are values: test scores them in the data's units against hand-worked figures
// (two linear outputs, x and 2x + 1, missing by 1 twice and by 3 once), and writes each sample's
// desired and answered outputs.
TEST_F(TovrimCliData, TestScoresValuesAndWritesThePredictions)
{
    std::string text = testfiles::NetworkText({1, 2}, {1.0f, 0.0f, 2.0f, 1.0f});
    for (std::size_t at; (at = text.find("(2, 3, 0.5)")) != std::string::npos;) text.replace(at, 11, "(2, 0, 1.0)");
    const QString net = folder.Write("linear.net", text);
    const QString data = folder.Write("five.data", "5 1 2\n0\n0 1\n1\n1 3\n2\n3 5\n3\n3 7\n4\n5 12\n");
    const QString predictions = folder.Path("predictions.csv");
    const Result r = Cli({"test", "--json", net, data, "--predictions", predictions});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject g = QJsonDocument::fromJson(r.out).object().value("regression").toObject();
    const auto near = [](const QJsonValue& value, double expected) { EXPECT_NEAR(value.toDouble(), expected, 1e-6); };
    near(g["mse"].toArray()[0], 0.4);
    near(g["mse"].toArray()[1], 1.8);
    near(g["mae"].toArray()[0], 0.4);
    near(g["mae"].toArray()[1], 0.6);
    near(g["r2"].toArray()[0], 1.0 - 2.0 / 15.2);
    near(g["r2"].toArray()[1], 1.0 - 9.0 / 71.2);
    near(g["mse_overall"], 1.1);
    near(g["mae_overall"], 0.5);
    EXPECT_EQ(Contents(predictions), "desired_0,desired_1,answered_0,answered_1\n0,1,0,1\n1,3,1,3\n3,5,2,5\n3,7,3,7\n5,12,4,9\n");
    const QString shown = QString::fromUtf8(Cli({"test", net, data}, {}, {"LANGUAGE=en"}).out);
    EXPECT_TRUE(shown.contains("mean absolute error per output: 0.4 0.6\n")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("over all outputs: mean squared error 1.1, mean absolute error 0.5\n")) << shown.toStdString();
    // A class report has no regression scores.
    EXPECT_FALSE(QJsonDocument::fromJson(Cli({"test", "--json", folder.Write("animals.net", AnimalsNetwork()),
                                              folder.Write("animals.data", AnimalsData)})
                                             .out)
                     .object()
                     .contains("regression"));
}

// A table as it comes: empty fields filled and counted, a text column as one input per level, the
// levels carried by the names to a second table imported --like the first, and to predict.
TEST_F(TovrimCliData, ImportTakesTablesAsTheyComeAndPredictMapsNewRowsTheSameWay)
{
    const QString first = folder.Write("first.csv", "colour;size;kind\nred;1,5;a\nblue;;b\nred;2,5;a\n");
    const QString data = folder.Path("first.data");
    const Result r = Cli({"import", first, "--class", "kind", "--categorical", "colour", "--missing", "mean",
                          "--decimal-comma", "-o", data},
                         {}, {"LANGUAGE=en"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(Contents(data), "3 3 2\n0 1 1.5\n1 0\n1 0 2\n0 1\n0 1 2.5\n1 0\n");
    EXPECT_TRUE(r.out.contains("categorical colour: 2 levels (blue, red)\n")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("empty fields in column 2 (size): 1, filled with 2\n")) << r.out.toStdString();
    const QString second = folder.Write("second.csv", "kind;size;colour\nb;7;red\n");
    ASSERT_EQ(Cli({"import", second, "--class", "kind", "--like", data, "-o", folder.Path("second.data")}).code, 0);
    EXPECT_EQ(Contents(folder.Path("second.data")), "1 3 2\n0 1 7\n0 1\n");
    EXPECT_EQ(Contents(folder.Path("second.data.names")), Contents(data + ".names"));
    const Result text = Cli({"import", first, "--class", "kind", "--decimal-comma", "-o", folder.Path("t.data")},
                            {}, {"LANGUAGE=en"});
    EXPECT_EQ(text.code, 1);
    EXPECT_TRUE(text.err.contains("line 2, column 1 (colour): 'red' is not a number")) << text.err.toStdString();
    EXPECT_TRUE(text.err.contains("--categorical colour")) << text.err.toStdString();

    // A network of that data's shape with its names answers new rows, columns in any order and
    // the class column absent; the answers are run's.
    const QString net = folder.Path("first.net");
    ASSERT_EQ(Cli({"train-file", folder.Write("fresh.net", testfiles::NetworkText({3, 2}, {1, -1, 0.5f, 0, -1, 1, 0.25f, 0})),
                   data, "--max-epochs", "0", "-o", net})
                  .code,
              0);
    const auto classOf = [&](const char* inputs) {
        return QString::fromUtf8(Cli({"run", net, "--class"}, inputs).out).trimmed().section(' ', -1);
    };
    const QString rows = folder.Write("new.csv", "size,colour,note\n3,blue,\"x, y\"\n-2,red,z\n");
    const Result predicted = Cli({"predict", net, rows});
    ASSERT_EQ(predicted.code, 0) << predicted.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(predicted.out),
              "size,colour,note,kind\n3,blue,\"x, y\"," + classOf("1 0 3\n") + "\n-2,red,z," + classOf("0 1 -2\n") + "\n");
    const QString bad = folder.Write("bad.csv", "size,colour\n3,blue\n1,green\n");
    const QString kept = folder.Write("kept.csv", "keep me");
    const Result refused = Cli({"predict", net, bad, "-o", kept}, {}, {"LANGUAGE=en"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains("line 3, column 2 (colour): green is not one of the column's levels")) << refused.err.toStdString();
    EXPECT_EQ(Contents(kept), "keep me");
    QFile::remove(net + ".names");
    EXPECT_TRUE(Cli({"predict", net, rows}, {}, {"LANGUAGE=en"}).err.contains("no names beside"));
}

// The names never lost: a side-car left beside a network written anew is removed; export's C
// header names the classes behind a macro.
TEST_F(TovrimCliData, NamesAreNeverLeftStaleAndTravelIntoTheCode)
{
    const QString net = folder.Path("n.net");
    folder.Write("n.net.names", AnimalsNames);
    ASSERT_EQ(Cli({"create", "2", "3", "-o", net}).code, 0);
    EXPECT_FALSE(QFile::exists(net + ".names"));
    folder.Write("n.net.names", AnimalsNames);
    ASSERT_EQ(Cli({"train-file", net, folder.Write("bare.data", AnimalsData), "--max-epochs", "1", "-o", net}).code, 0);
    EXPECT_EQ(Contents(net + ".names").toStdString(), AnimalsNames);  // carried from the network trained on
    ASSERT_EQ(Cli({"train-file", folder.Write("other.net", AnimalsNetwork()), folder.Path("bare.data"), "--max-epochs",
                   "1", "-o", net})
                  .code,
              0);
    EXPECT_FALSE(QFile::exists(net + ".names"));

    const QString animals = folder.Write("animals.net", AnimalsNetwork());
    folder.Write("animals.net.names", AnimalsNames);
    ASSERT_EQ(Cli({"export", animals, "--c", folder.Path("animals.c"), "--name", "zoo"}).code, 0);
    const QString header = QString::fromUtf8(Contents(folder.Path("animals.h")));
    EXPECT_TRUE(header.contains(" *     1: dog\n")) << header.toStdString();
    EXPECT_TRUE(header.contains("#ifdef ZOO_WITH_CLASS_NAMES\nstatic const char *const zoo_class_names[ZOO_NUM_OUTPUT] = "
                                "{\"cat\", \"dog\", \"emu\"};\n#endif\n"))
        << header.toStdString();
}

// A scaled network's validation error is in the data's units: the error test measures on the
// validation data for the network saved at the best report.
TEST_F(TovrimCliData, AScaledNetworksValidationErrorIsInTheDataUnits)
{
    const QString raw = folder.Write("raw.data", testfiles::RawSumsText());
    const QString fresh = folder.Path("fresh.net"), best = folder.Path("best.net");
    ASSERT_EQ(Cli({"create", "2", "3", "1", "--seed", "1", "-o", fresh}).code, 0);
    const QStringList training{"train-file", fresh, raw, "--scale", "--max-epochs", "40", "--curve-every", "10",
                               "--validate", raw, "--keep-best", "-o", best};
    const Result r = Cli(training + QStringList{"--json"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(o["validation_units"].toString(), "raw");
    const double said = o["best"].toObject()["validation_mse"].toDouble();
    const double measured = QJsonDocument::fromJson(Cli({"test", "--json", best, raw}).out)
                                .object()["regression"].toObject()["mse_overall"].toDouble();
    EXPECT_NEAR(said, measured, 1e-5 * measured);
    EXPECT_GT(said, 0.0);
    EXPECT_TRUE(Cli(training, {}, {"LANGUAGE=en"}).out.contains("(mean squared, the data's units)"));
}

} // namespace
