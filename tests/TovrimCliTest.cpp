// tovrim-cli end to end: the real program, run on files in a temporary folder.

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

namespace {

// code holds the exit code, or -1 when the process did not end normally, so a crash can never pass
// for an expected code; out and err hold the whole of standard output and standard error.
struct Result {
    int code;
    QString out, err;
};

// Runs the built program at TOVRIM_CLI, waits up to two minutes, and reads both streams only after
// it has finished, decoding them as UTF-8.
Result Cli(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(TOVRIM_CLI), arguments);
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// Gives an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One seeded press, shared by the tests that need a trained network.
class TovrimCli : public testing::Test {
protected:
    // Runs once before the suite's tests; the folder must exist first because the trained network
    // a.net is written into it, and every later test reads a.net from there.
    static void SetUpTestSuite()
    {
        folder = new testfiles::Folder;
        trained = new Result(Cli({"train", "--seed", "1", "-o", folder->Path("a.net")}));
    }
    static void TearDownTestSuite()
    {
        // Freed in reverse order of creation, the result before the folder its output lives in.
        delete trained;
        delete folder;
    }
    // Both pointers stay null until SetUpTestSuite runs, and are shared by every test of the
    // suite.
    static inline testfiles::Folder* folder = nullptr;
    static inline Result* trained = nullptr;
};

TEST_F(TovrimCli, SeededTrainingIsReproducibleAndLearnsToAdd)
{
    ASSERT_EQ(trained->code, 0) << trained->err.toStdString();
    // The printed error must be "0." and exactly seven more digits on one line, such as
    // "0.0001234\n".
    EXPECT_TRUE(QRegularExpression("^0\\.\\d{7}\n$").match(trained->out).hasMatch()) << trained->out.toStdString();
    const Result again = Cli({"train", "--seed", "1", "-o", folder->Path("b.net")});
    // The same seed must give the same printed error and a byte-for-byte identical network file.
    EXPECT_EQ(again.out, trained->out);
    EXPECT_EQ(Contents(folder->Path("b.net")), Contents(folder->Path("a.net")));

    const Result add = Cli({"add", folder->Path("a.net"), "3", "4"});
    EXPECT_EQ(add.code, 0);
    EXPECT_EQ(add.out, "7\n");
    const Result table = Cli({"table", folder->Path("a.net")});
    EXPECT_TRUE(table.out.endsWith("121/121 correct\n")) << table.out.toStdString();
    const Result json = Cli({"table", "--json", folder->Path("a.net")});
    EXPECT_EQ(QJsonDocument::fromJson(json.out.toUtf8()).object().value("correct").toInt(), 121);
}

TEST_F(TovrimCli, DrawWritesTheWindowsDiagram)
{
    const QString png = folder->Path("a.png");
    ASSERT_EQ(Cli({"draw", folder->Path("a.net"), png}).code, 0);
    EXPECT_EQ(QImage(png).size(), QSize(600, 400));
}

TEST_F(TovrimCli, InfoDescribesTheNetwork)
{
    const Result info = Cli({"info", "--json", folder->Path("a.net")});
    const QJsonObject o = QJsonDocument::fromJson(info.out.toUtf8()).object();
    // Thirty follows from the layers below: each layer's neurons plus its bias feed every neuron
    // of the next, 3 × 5 + 6 × 2 + 3 × 1 = 30.
    EXPECT_EQ(o.value("connections").toInt(), 30);
    EXPECT_EQ(o.value("training_algorithm").toString(), "FANN_TRAIN_RPROP");
    EXPECT_EQ(QJsonDocument(o.value("layers").toArray()).toJson(QJsonDocument::Compact),
              R"([{"bias":1,"neurons":2},{"bias":1,"neurons":5},{"bias":1,"neurons":2},{"bias":0,"neurons":1}])");
}

TEST_F(TovrimCli, TrainFileLearnsFromMadeData)
{
    const QString data = folder->Path("sums.data"), fresh = folder->Path("fresh.net"), out = folder->Path("t.net");
    ASSERT_EQ(Cli({"make-data", data}).code, 0);
    // With no epochs the seeded network is saved untrained, so the error checked below comes from
    // train-file alone.
    ASSERT_EQ(Cli({"train", "--seed", "3", "--epochs", "0", "-o", fresh}).code, 0);
    const Result result = Cli({"train-file", fresh, data, "-o", out, "--max-epochs", "2000", "--algorithm", "rprop"});
    ASSERT_EQ(result.code, 0) << result.err.toStdString();
    EXPECT_TRUE(result.err.isEmpty());  // no progress when not on a terminal
    // The single printed number, with its newline trimmed, must be a mean square error under
    // 0.005.
    EXPECT_LT(result.out.trimmed().toDouble(), 0.005) << result.out.toStdString();
    EXPECT_EQ(Cli({"info", out}).code, 0);
}

// Failures name the file, exit with 1 (2 for wrong usage) and leave existing files as they were.
TEST_F(TovrimCli, BadInputFailsCleanly)
{
    // A file with known bytes that several cases name as their output; it is checked after every
    // case, so a failing command must never overwrite it.
    const QString kept = folder->Path("kept.net");
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep me");
    file.close();
    const QString net = folder->Path("a.net");
    const QString garbage = folder->Write("garbage.net", "garbage\n");
    // Its header, in the library's data format of pairs, inputs and outputs, asks for three inputs
    // where a.net takes two.
    const QString wide = folder->Write("wide.data", "1 3 1\n0 0 0\n0\n");
    const QString missing = folder->Path("missing.net");
    // The folders on this path do not exist, so the network cannot be saved.
    const QString unwritable = folder->Path("no/such/folder/x.net");
    struct Case {
        QStringList arguments;
        int code;
        QString message;
    };
    // Each case gives the arguments, the exit code, and text that standard error must hold; an
    // empty message matches any error text, since every string contains the empty one.
    const Case cases[] = {
        {{"add", missing, "1", "2"}, 1, missing},
        {{"table", garbage}, 1, garbage},
        {{"train", "--from", garbage, "-o", kept}, 1, garbage},
        {{"train-file", net, wide, "-o", kept}, 1, wide},
        {{"train-file", net, missing, "-o", kept}, 1, missing},
        {{"train", "--epochs", "10", "-o", unwritable}, 1, unwritable},
        {{"add", net, "abc", "2"}, 1, "'abc' は浮動小数点数ではありません"},
        {{"add", net, "1"}, 2, "B is required"},
        {{"fly"}, 2, ""},
        {{"train", "--presses", "-1"}, 2, ""},
    };
    for (const Case& c : cases) {
        const Result r = Cli(c.arguments);
        EXPECT_EQ(r.code, c.code) << c.arguments.join(' ').toStdString() << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        EXPECT_EQ(Contents(kept), "keep me");
    }
    // Asking for help is no failure and exits with 0.
    EXPECT_EQ(Cli({"train", "--help"}).code, 0);
}

} // namespace
