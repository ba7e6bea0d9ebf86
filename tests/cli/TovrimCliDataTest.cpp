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
#include <QXmlStreamReader>

#include <algorithm>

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
    const QString self = table("self.csv", Animals), sideCar = table("side.data.names", Animals);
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
        // The table itself, or as the names' side-car, is never written over.
        {{"import", self, "--class", "3", "-o", self}, 2, "入力が失われます"},
        {{"import", sideCar, "--class", "3", "-o", folder.Path("side.data")}, 2, "入力が失われます"},
    };
    ExpectEach(cases, [&](const Result& r) {
        EXPECT_EQ(Contents(kept), "keep me");
        EXPECT_EQ(Contents(self).toStdString(), Animals);
        EXPECT_EQ(Contents(sideCar).toStdString(), Animals);
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    });
    EXPECT_FALSE(QFile::exists(kept + ".names"));
    EXPECT_FALSE(QFile::exists(folder.Path("side.data")));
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
        {{"split", data, "--fractions", "0,1", "-o", kept, folder.Path("x")}, 2, "'0' は 0 より大きい数ではありません"},
        // The data it reads, and its side-car, are never written over.
        {{"split", data, "--fractions", "0.5,0.5", "-o", data, kept}, 2, "入力が失われます"},
        {{"split", data, "--fractions", "0.5,0.5", "-o", kept, data + ".names"}, 2, "入力が失われます"},
    };
    const QByteArray all = Contents(data), allNames = Contents(data + ".names");
    ExpectEach(cases, [&](const Result&) {
        EXPECT_EQ(Contents(kept), "keep me");
        EXPECT_EQ(Contents(data), all);
        EXPECT_EQ(Contents(data + ".names"), allNames);
    });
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
    EXPECT_EQ(lastWords({"run", net, "--class"}), "1 2 3 1");
    const Result plain = Cli({"info", net});
    folder.Write("animals.net.names", AnimalsNames);
    EXPECT_EQ(lastWords({"run", net, "--class"}), "cat dog emu cat");
    EXPECT_EQ(Cli({"run", net, "--class", "0", "1"}).out, Cli({"run", net, "0", "1"}).out.chopped(1) + " dog\n");

    const Result info = Cli({"info", net});
    EXPECT_EQ(info.out, plain.out + "入力: x, y\nkind, as seen のクラス: cat, dog, emu\n");
    const QJsonObject names = QJsonDocument::fromJson(Cli({"info", "--json", net}).out).object().value("names").toObject();
    EXPECT_EQ(QJsonDocument(names).toJson(QJsonDocument::Compact),
              R"({"class_column":"kind, as seen","classes":["cat","dog","emu"],"inputs":["x","y"]})");
}

// Control characters in a table's names (a line feed, ESC, BEL, DEL, NUL) are printed escaped as
// the side-car writes them, by every command that shows a name: one answer stays one line, and
// nothing reaches the terminal as a command; the confusion matrix's SVG is well-formed.
TEST_F(TovrimCliData, ControlCharactersInNamesArePrintedEscaped)
{
    using namespace std::string_literals;
    const std::string table = "\"x\ny\",z\x1B[2J,k\n1,0,c\x07t\n0,1,d\x7Fg\n0,0,e\0u\n1,1,e\0u\n"s;
    const QString data = folder.Path("odd.data"), net = folder.Write("odd.net", AnimalsNetwork());
    const Result imported = Cli({"import", folder.Write("odd.csv", table), "--class", "3", "-o", data});
    ASSERT_EQ(imported.code, 0) << imported.err.toStdString();
    folder.Write("odd.net.names", Contents(data + ".names").toStdString());
    const QString svg = folder.Path("confusion.svg");
    const Result results[] = {
        imported,
        Cli({"info", net}),
        Cli({"run", net, "--class"}, "1 0\n0 1\n0 0\n"),
        Cli({"test", net, data, "--confusion", svg}),
    };
    for (const Result& r : results) {
        SCOPED_TRACE(r.out.toStdString());
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_FALSE(std::any_of(r.out.begin(), r.out.end(), [](char c) {
            return (static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7F;
        }));
    }
    EXPECT_TRUE(results[0].out.contains("x\\ny, z\\x1B[2J")) << results[0].out.toStdString();
    EXPECT_TRUE(results[1].out.contains("c\\x07t, d\\x7Fg, e\\x00u")) << results[1].out.toStdString();
    EXPECT_EQ(results[2].out.count('\n'), 3);
    EXPECT_TRUE(results[2].out.endsWith(" e\\x00u\n")) << results[2].out.toStdString();
    QXmlStreamReader xml(Contents(svg));
    while (!xml.atEnd()) xml.readNext();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
}

} // namespace
