// tovrim-cli at its edges: no command loses a file, saves what cannot be read back, or reports
// a failure as success. Each case runs the real program on files of the test's own.

#include "CliRunner.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <limits>
#include <dirent.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

const QString Trained = QStringLiteral(TOVRIM_CLI_NETWORK);

class TovrimCliEdges : public testing::Test {
protected:
    QStringList Files(const QString& dir = ".") const
    {
        return QDir(folder.Path(dir)).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    }
    // A network that the library's training drives to infinite weights: a linear output and a
    // learning rate near the largest float.
    QString Diverging() const
    {
        const QString net = folder.Path("diverging.net");
        EXPECT_EQ(Cli({"create", "2", "1", "--output-function", "linear", "--seed", "1", "-o", net}).code, 0);
        const std::string text = Contents(net).toStdString();
        const auto from = text.find("learning_rate="), to = text.find('\n', from);
        folder.Write("diverging.net", text.substr(0, from) + "learning_rate=3e38" + text.substr(to));
        return net;
    }

    const testfiles::Folder folder;
};

// A training that diverges prints what it reached and fails; the network it was to replace stays.
// Option values that cannot make a readable network are usage errors before any work.
TEST_F(TovrimCliEdges, ADivergedNetworkIsNeverSaved)
{
    const QString kept = folder.Write("kept.net", "keep me");
    const QString data = folder.Path("sums.data");
    ASSERT_EQ(Cli({"make-data", data}).code, 0);
    // A network with a weight that is not a number: not finite when loaded, which no training is to blame for.
    QByteArray text = Contents(Trained);
    const QByteArray connections = "connections (connected_to_neuron, weight)=";
    const qsizetype weight = text.indexOf(", ", text.indexOf(connections) + connections.size()) + 2;
    text.replace(weight, text.indexOf(')', weight) - weight, "nan");
    const QString nan = folder.Write("nan.net", text.toStdString());
    const QString notFinite = nan + ": 読み込んだ時点でネットワークが有限ではありません";
    const TCliCase cases[] = {
        {{"train", "--from", Diverging(), "--epochs", "3", "-o", kept}, 1, "学習が発散しました（3 エポックまでに）"},
        {{"train", "--from", nan, "--epochs", "3", "-o", kept}, 1, notFinite, {}, ""},
        {{"train-file", nan, data, "--max-epochs", "3", "-o", kept}, 1, notFinite, {}, ""},
        {{"cascade", "--from", nan, data, "--max-neurons", "1", "-o", kept}, 1, notFinite, {}, ""},
        {{"tune", "--from", nan, data, "--epochs", "3", "-o", kept}, 1, notFinite, {}, ""},
        {{"train-file", Trained, data, "-o", kept, "--algorithm", "incremental", "--learning-rate", "1e30",
          "--max-epochs", "5"},
         1,
         "学習が発散しました"},
        {{"train-file", Trained, data, "-o", kept, "--learning-rate", "nan"}, 2, "--learning-rate: 'nan' は数ではありません"},
        {{"train-file", Trained, data, "-o", kept, "--learning-rate", "inf"}, 2, "--learning-rate: 'inf' は数ではありません"},
        {{"train-file", Trained, data, "-o", kept, "--learning-rate", "1e39"}, 2, "'1e39' は 32 ビット浮動小数点数の範囲外です"},
        {{"train-file", Trained, data, "-o", kept, "--momentum", "nan"}, 2, "--momentum"},
        {{"train-file", Trained, data, "-o", kept, "--desired-error", "-1"}, 2, "--desired-error: 0 以上でなければなりません"},
    };
    ExpectEach(cases, [&](const Result&) { EXPECT_EQ(Contents(kept), "keep me"); });
    // The window's error text is still shown for the diverged press.
    EXPECT_EQ(Cli({"train", "--from", Diverging(), "--epochs", "3"}).out, "      NAN\n");
    EXPECT_EQ(Files(), (QStringList{"diverging.net", "kept.net", "nan.net", "sums.data"}));
}

// A data file's header declares counts that its size cannot hold: each command that reads it
// refuses it at the missing values, within a memory limit far below what the counts would take
// (the limit is the test's own child's, set by the shell that starts the command); so is a
// candidate pool too large to make.
TEST_F(TovrimCliEdges, DeclaredCountsAreNotAllocatedBeforeTheValues)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than ulimit -v lets it have";
#endif
    // 1 GiB, sparse: the header, then bytes that are no numbers.
    const QString sparse = folder.Write("sparse.data", "300000000 2 1\n");
    ASSERT_TRUE(QFile::resize(sparse, qint64(1) << 30));
    // 14 bytes declaring 400 million inputs.
    const QString tiny = folder.Write("tiny.data", "1 400000000 1\n");
    ASSERT_EQ(QFileInfo(tiny).size(), 14);
    const QString out = folder.Path("out.net"), sums = folder.Path("sums.data");
    ASSERT_EQ(Cli({"make-data", sums}).code, 0);
    const QStringList small{"--max-neurons", "1", "--max-out-epochs", "2", "--max-candidate-epochs", "2"};
    const TCliCase cases[] = {
        {{"train-file", Trained, sparse, "-o", out}, 1, sparse},
        {{"train-file", Trained, sparse, "--scale", "-o", out}, 1, sparse},
        {QStringList{"cascade", sparse, "-o", out} + small, 1, sparse},
        {{"tune", sparse, "--layers", "2", "3", "1", "--epochs", "2"}, 1, sparse},
        {{"test", Trained, sparse}, 1, sparse},
        {QStringList{"cascade", tiny, "-o", out} + small, 1, tiny},
        {QStringList{"cascade", "--from", Trained, tiny, "-o", out} + small, 1, tiny},
        // A million candidate groups: the pool's bound is stated before it is made.
        {QStringList{"cascade", sums, "-o", out, "--candidate-groups", "1000000"} + small, 1, "最大 10000"},
    };
    for (const TCliCase& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Result r = RunProgram("sh", QStringList{"-c", "ulimit -v 1000000 && exec \"$0\" \"$@\"", TOVRIM_CLI} +
                                              c.arguments);
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("std::bad_alloc")) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
}

// Two outputs that are one file, by name, through a link, or as the file that standard output
// goes to while results go there: refused before any work, nothing written.
TEST_F(TovrimCliEdges, OutputsThatAreOneFileAreRefused)
{
    const QString kept = folder.Write("kept.png", "keep me");
    ASSERT_TRUE(QFile::link(kept, folder.Path("link.png")));
    ASSERT_TRUE(QFile::link(kept, folder.Path("link.svg")));
    const TCliCase cases[] = {
        {{"train", "--epochs", "1", "-o", folder.Path("g.csv"), "--curve", folder.Path("g.csv")}, 2, "は同じファイルです", {}, ""},
        {{"train", "--epochs", "1", "-o", kept, "--diagram", folder.Path("link.png")}, 2, "は同じファイルです", {}, ""},
        {{"table", Trained, "--png", kept, "--svg", folder.Path("link.svg")}, 2, "は同じファイルです", {}, ""},
    };
    ExpectEach(cases, [&](const Result&) { EXPECT_EQ(Contents(kept), "keep me"); });

    QProcess table;
    table.setStandardOutputFile(folder.Path("link.png"), QIODevice::Append);
    table.start(QStringLiteral(TOVRIM_CLI), {"table", Trained, "--png", kept});
    ASSERT_TRUE(table.waitForFinished(60000));
    EXPECT_EQ(table.exitCode(), 2);
    EXPECT_TRUE(QString::fromUtf8(table.readAllStandardError()).contains("は標準出力の行き先のファイルです"));
    EXPECT_EQ(Contents(kept), "keep me");
    EXPECT_EQ(Files(), (QStringList{"kept.png", "link.png", "link.svg"}));
}

// Every signal that ends the program by default ends it so, and removes its temporary files:
// the outputs' and the spool of standard input.
TEST_F(TovrimCliEdges, TerminatingSignalsLeaveNoTemporary)
{
    const QString spool = folder.Path("tmp");
    ASSERT_TRUE(QDir().mkdir(spool));
    const QString data = folder.Path("sums.data");
    ASSERT_EQ(Cli({"make-data", data}).code, 0);
    for (const int signal : {SIGHUP, SIGPIPE, SIGUSR1, SIGALRM}) {
        SCOPED_TRACE(signal);
        QProcess cli;
        cli.start(QStringLiteral(TOVRIM_CLI), {"-q", "train", "--epochs", "1000000", "-o", folder.Path("x.net")});
        ASSERT_TRUE(cli.waitForStarted());
        for (int i = 0; i < 600 && Files().size() < 2; ++i) QThread::msleep(50);
        ASSERT_EQ(Files().size(), 2);  // the data, and the output's temporary file
        ::kill(static_cast<pid_t>(cli.processId()), signal);
        ASSERT_TRUE(cli.waitForFinished(60000));
        EXPECT_EQ(cli.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(cli.exitCode(), signal);
        EXPECT_EQ(Files(), QStringList{"sums.data"});
    }

    // Standard input, still open, is spooled to a file of the program's own in TMPDIR (by a
    // command that reads its data more than once).
    QProcess reading;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TMPDIR", spool);
    reading.setProcessEnvironment(environment);
    reading.start(QStringLiteral(TOVRIM_CLI), {"-q", "train-file", Trained, "-", "-o", folder.Path("y.net")});
    ASSERT_TRUE(reading.waitForStarted());
    reading.write(QByteArray("121 2 1\n"));
    for (int i = 0; i < 600 && Files("tmp").isEmpty(); ++i) QThread::msleep(50);
    ASSERT_EQ(Files("tmp").size(), 1);
    EXPECT_TRUE(Files("tmp").front().startsWith("tovrim-cli-stdin.")) << Files("tmp").front().toStdString();
    ::kill(static_cast<pid_t>(reading.processId()), SIGINT);
    ASSERT_TRUE(reading.waitForFinished(60000));
    EXPECT_EQ(reading.exitCode(), SIGINT);
    EXPECT_TRUE(Files("tmp").isEmpty());
    EXPECT_EQ(Files(), QStringList{"sums.data"});
}

// A full disk: every writer checks its writes, so a picture that cannot be written whole
// changes nothing, and the network beside it is not replaced either. The disk is a tmpfs of the
// test's own, which only root may mount.
TEST_F(TovrimCliEdges, AFullDiskChangesNothing)
{
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
    const QString disk = folder.Path("disk");
    ASSERT_TRUE(QDir().mkdir(disk));
    if (::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here: " << std::strerror(errno);
    struct Unmount {
        QString disk;
        ~Unmount() { ::umount(QFile::encodeName(disk).constData()); }
    } unmount{disk};
    // The network is saved elsewhere: only the picture meets the full disk.
    const QString png = disk + "/p.png", net = folder.Path("n.net");
    ASSERT_TRUE(QFile::copy(Trained, net));
    {
        QFile old(png);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // Filled to the last block; creating a file still works, writing into one does not.
    {
        std::ofstream filler(QFile::encodeName(disk + "/filler").toStdString(), std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
    }
    const QByteArray network = Contents(net);

    for (const QStringList& arguments :
         {QStringList{"draw", Trained, png}, QStringList{"train", "--epochs", "1", "-o", net, "--diagram", png},
          QStringList{"table", Trained, "--png", png}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const Result r = Cli(arguments);
        EXPECT_EQ(r.code, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(png + ": ")) << r.err.toStdString();  // the target, not its temporary file
        EXPECT_EQ(Contents(png), "old");
        EXPECT_EQ(Contents(net), network);
        EXPECT_EQ(QDir(disk).entryList(QDir::Files), (QStringList{"filler", "p.png"}));
    }
}

// add, table and train --from work on the demo's shape only, and say what does not fit.
TEST_F(TovrimCliEdges, NetworksOfAnotherShapeAreRefused)
{
    const QString one = folder.Write("one.net", testfiles::NetworkText({1, 1}, {0.5f, 0.5f}));
    const QString two = folder.Write("two.net", testfiles::NetworkText({2, 2}, {1, 1, 0, 1, 1, 0}));
    for (const QStringList& arguments :
         {QStringList{"add", one, "3", "4"}, QStringList{"table", one}, QStringList{"train", "--from", one},
          QStringList{"add", two, "3", "4"}, QStringList{"table", two, "--json"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const Result r = Cli(arguments);
        EXPECT_EQ(r.code, 1);
        const QString shape = arguments.contains(one) ? "one.net: 入力 1・出力 1" : "two.net: 入力 2・出力 2";
        EXPECT_TRUE(r.err.contains(shape)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("入力 2・出力 1 が必要です")) << r.err.toStdString();
        // The task is named in the run's language too.
        EXPECT_TRUE(r.err.contains("（足し算には入力 2・出力 1 が必要です）")) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("sums")) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

// Steps (threshold functions) have no slope to train by: every training path refuses them
// before it trains, and nothing is saved; a command that trains does not take them as a
// function to give the network (wrong usage).
TEST_F(TovrimCliEdges, TrainingTheLibraryCannotDoIsRefused)
{
    const QString data = folder.Path("sums.data"), step = folder.Path("step.net");
    ASSERT_EQ(Cli({"make-data", data}).code, 0);
    ASSERT_EQ(Cli({"create", "2", "3", "1", "--output-function", "threshold", "-o", step}).code, 0);
    struct Case {
        QStringList arguments;
        int code;
        QString message;
    };
    const Case cases[] = {
        {{"train", "--from", step, "-o", folder.Path("out.net")}, 1, "学習できません"},
        {{"train-file", step, data, "-o", folder.Path("out.net")}, 1, "学習できません"},
        {{"train-file", Trained, data, "--hidden-function", "threshold_symmetric", "-o", folder.Path("out.net")}, 2,
         "--hidden-function: 'threshold_symmetric' は linear|sigmoid|"},
        {{"train-file", Trained, data, "--output-function", "threshold", "-o", folder.Path("out.net")}, 2,
         "--output-function: 'threshold' は linear|sigmoid|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Result r = Cli(c.arguments);
        EXPECT_EQ(r.code, c.code);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_FALSE(QFile::exists(folder.Path("out.net")));
    }
}

// With no epoch to train, train-file shows the network's error on the data, as test measures it.
TEST_F(TovrimCliEdges, NoEpochsShowsTheErrorOnTheData)
{
    const QString data = folder.Path("sums.data");
    ASSERT_EQ(Cli({"make-data", data}).code, 0);
    const Result tested = Cli({"test", Trained, data, "--json"});
    ASSERT_EQ(tested.code, 0);
    const double mse = QJsonDocument::fromJson(tested.out).object().value("mse").toDouble();
    ASSERT_GT(mse, 0);
    const Result r = Cli({"train-file", Trained, data, "--max-epochs", "0", "-o", folder.Path("same.net")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(r.out), QString::asprintf("%9.7f\n", mse) + "学習したエポック数: 0\n");
}

// A network whose output is not a number has no answer: JSON says null, the table "NAN*", each
// cell still apart from the next.
TEST_F(TovrimCliEdges, AnswersThatAreNoNumberStayApartAndAreNull)
{
    const QString odd = folder.Write("odd.net", testfiles::NetworkText({2, 1}, {std::numeric_limits<float>::quiet_NaN(), 0.5f, 0.5f}));
    const Result json = Cli({"table", odd, "--json"});
    ASSERT_EQ(json.code, 0) << json.err.toStdString();
    const QJsonObject table = QJsonDocument::fromJson(json.out).object();
    EXPECT_EQ(table.value("correct").toInt(-1), 0);
    for (const QJsonValue& row : table.value("answers").toArray())
        for (const QJsonValue& answer : row.toArray()) EXPECT_TRUE(answer.isNull());

    const Result text = Cli({"table", odd});
    ASSERT_EQ(text.code, 0) << text.err.toStdString();
    const QStringList lines = QString::fromUtf8(text.out).split('\n');
    ASSERT_GT(lines.size(), 3);
    EXPECT_EQ(lines[2].section('|', 1).split(' ', Qt::SkipEmptyParts), QStringList(11, "NAN*"));
}

// Runs tovrim-cli with arguments as bytes (QProcess would encode them as text), through a shell;
// gives the exit status and what it wrote on both streams.
std::pair<int, std::string> RunBytes(const std::vector<std::string>& arguments)
{
    std::string command;
    command.append("'").append(TOVRIM_CLI).append("'");
    for (const std::string& a : arguments) command.append(" '").append(a).append("'");
    command.append(" 2>&1");
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {-1, "popen failed"};
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
    return {::pclose(pipe), output};
}

// File names are bytes: a name that is no UTF-8, or as long as the file system allows, is
// written and read under exactly that name, and messages show its odd bytes escaped.
TEST_F(TovrimCliEdges, AnyNameTheFileSystemTakesWorks)
{
    const std::string dir = QFile::encodeName(folder.Path(".")).toStdString();
    const std::string odd = dir + "/\xff\xfe.net";
    const std::string longest = dir + "/" + std::string(250, 'n') + ".net";  // 254 bytes, the most is 255
    for (const std::string& name : {odd, longest}) {
        SCOPED_TRACE(name.size());
        const auto [trained, trainOutput] = RunBytes({"train", "--epochs", "1", "--seed", "1", "-o", name});
        EXPECT_EQ(trained, 0) << trainOutput;
        EXPECT_EQ(::access(name.c_str(), R_OK), 0);
        const auto [read, info] = RunBytes({"info", name});
        EXPECT_EQ(read, 0) << info;
        EXPECT_NE(info.find("レイヤー数: 4"), std::string::npos) << info;
    }
    // The folder holds the two networks and no temporary file; Qt cannot list the odd name.
    std::vector<std::string> names;
    if (DIR* listing = ::opendir(dir.c_str())) {
        while (const dirent* entry = ::readdir(listing))
            if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
        ::closedir(listing);
    }
    EXPECT_EQ(names.size(), 2u);

    const std::string bad = dir + "/bad\xff.net";
    std::ofstream(bad) << "garbage\n";
    const auto [status, message] = RunBytes({"info", bad});
    EXPECT_NE(status, 0);
    EXPECT_NE(message.find("/bad\\xFF.net: 1行目"), std::string::npos) << message;
    // Nor can Qt remove what it cannot name.
    for (const std::string& name : {odd, bad}) ::unlink(name.c_str());
}

// "-.5" is a number, as "-0.5" is, for add and for run alike.
TEST_F(TovrimCliEdges, NumbersWithoutALeadingZeroAreNotOptions)
{
    for (const auto& [written, zero] : {std::pair{QStringList{"add", Trained, "-.5", "3"}, QStringList{"add", Trained, "-0.5", "3"}},
                                        std::pair{QStringList{"run", Trained, "-.25", "-.5e1"},
                                                  QStringList{"run", Trained, "-0.25", "-0.5e1"}}}) {
        SCOPED_TRACE(written.join(' ').toStdString());
        const Result r = Cli(written);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_FALSE(r.out.isEmpty());
        EXPECT_EQ(r.out, Cli(zero).out);
    }
}

} // namespace
