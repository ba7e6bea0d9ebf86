// tovrim-cli's handling of files and streams: outputs replaced together or not at all, checked
// before the work, links written through, "-" for the standard streams, modes, signals, a
// failed standard output, the help and the messages. Each test works in a folder of its own;
// nothing here writes to a system path.

#include "CliRunner.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QThread>

#include <csignal>
#include <memory>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Trained = QStringLiteral(TOVRIM_CLI_NETWORK);

class TovrimCliStreams : public testing::Test {
protected:
    // The files in the test's folder, temporaries included.
    QStringList Files() const { return QDir(folder.Path(".")).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot); }

    const testfiles::Folder folder;
};

// A failing command replaces nothing, and nothing is trained or printed before an output that
// cannot be written is found.
TEST_F(TovrimCliStreams, OutputsAreCheckedBeforeTheWork)
{
    const QString kept = folder.Write("kept.net", "keep me");
    // A folder whose name the pictures' options take.
    QDir(folder.Path(".")).mkdir("dir.png");
    const QString dir = folder.Path("dir.png");
    const TCliCase cases[] = {
        {{"train", "--epochs", "1", "-o", kept, "--diagram", dir}, 1, dir, {}, ""},
        {{"train", "--epochs", "1", "-o", folder.Path("missing/x.net")}, 1, folder.Path("missing/x.net"), {}, ""},
        {{"draw", Trained, dir}, 1, dir, {}, ""},
        {{"make-data", folder.Path("missing/sums.data")}, 1, folder.Path("missing/sums.data"), {}, ""},
        {{"train-file", Trained, Trained, "-o", dir}, 1, dir, {}, ""},
    };
    ExpectEach(cases, [&](const Result&) { EXPECT_EQ(Contents(kept), "keep me"); });
    EXPECT_EQ(Files(), QStringList{"kept.net"});
}

// Root may write to any folder, so only another user sees a folder that cannot be written.
TEST_F(TovrimCliStreams, AFolderThatCannotBeWrittenIsRefused)
{
    if (::geteuid() == 0) GTEST_SKIP() << "root can write to any folder";
    const QString dir = folder.Path("locked");
    ASSERT_TRUE(QDir().mkdir(dir));
    ASSERT_EQ(::chmod(QFile::encodeName(dir).constData(), 0555), 0);
    const Result r = Cli({"train", "--epochs", "1", "-o", dir + "/x.net"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.isEmpty());
    ::chmod(QFile::encodeName(dir).constData(), 0755);
}

// A link is written through and stays a link; a dangling one makes the file it names.
TEST_F(TovrimCliStreams, LinksAreWrittenThrough)
{
    const QString real = folder.Write("real.png", "old"), link = folder.Path("link.png");
    ASSERT_TRUE(QFile::link(real, link));
    ASSERT_EQ(Cli({"draw", Trained, link}).code, 0);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QImage(real).size(), QSize(600, 400));

    const QString dangling = folder.Path("dangling.data"), named = folder.Path("named.data");
    ASSERT_TRUE(QFile::link(named, dangling));
    ASSERT_EQ(Cli({"make-data", dangling}).code, 0);
    EXPECT_TRUE(QFileInfo(dangling).isSymLink());
    EXPECT_TRUE(Contents(named).startsWith("121 2 1\n"));
    EXPECT_EQ(Files().size(), 4);  // no temporary file left
}

// Outputs that are not regular files are written directly: a link of the test's own to its
// standard output, and a FIFO. Neither is replaced.
TEST_F(TovrimCliStreams, DevicesAndFifosAreWrittenDirectly)
{
    const QString toStdout = folder.Path("stdout.png");
    ASSERT_TRUE(QFile::link("/proc/self/fd/1", toStdout));
    const Result drawn = Cli({"draw", Trained, toStdout});
    ASSERT_EQ(drawn.code, 0) << drawn.err.toStdString();
    EXPECT_EQ(QImage::fromData(drawn.out).size(), QSize(600, 400));
    EXPECT_TRUE(QFileInfo(toStdout).isSymLink());

    const QString fifo = folder.Path("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcess cli;
    cli.start(QStringLiteral(TOVRIM_CLI), {"make-data", fifo});
    QFile reader(fifo);
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));  // waits for the writer, as cat would
    const QByteArray data = reader.readAll();
    ASSERT_TRUE(cli.waitForFinished(60000));
    EXPECT_EQ(cli.exitCode(), 0);
    EXPECT_TRUE(data.startsWith("121 2 1\n"));
    struct stat status {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// A data file given as a FIFO (as a shell's <(...) is) is read once and shared by a command that
// uses it more than once: several candidates, a second data set, scaling, cascade's rounds. Each
// gives what it gives on the same data in a regular file.
TEST_F(TovrimCliStreams, DataFromAFifoIsReadOnce)
{
    const QString data = folder.Path("sums.data"), fifo = folder.Path("data.fifo"), second = folder.Path("test.fifo");
    ASSERT_EQ(Cli({"make-data", data}).code, 0);
    for (const QString& name : {fifo, second}) ASSERT_EQ(::mkfifo(QFile::encodeName(name).constData(), 0600), 0);
    const QStringList tune{"tune", "--layers", "2", "3", "1", "--seed", "2", "--epochs", "20", "--algorithms",
                           "rprop,quickprop", "--hidden-functions", "sigmoid,elliot", "--jobs", "2"};
    struct Case {
        QStringList onFile, onFifos;
        QStringList fifos;  // filled with the data while the command runs
    };
    const Case cases[] = {
        {tune + QStringList{data}, tune + QStringList{fifo}, {fifo}},
        {tune + QStringList{data, "--test", data}, tune + QStringList{fifo, "--test", second}, {fifo, second}},
        {{"train-file", Trained, data, "--scale", "--max-epochs", "20", "-o", folder.Path("file.net")},
         {"train-file", Trained, fifo, "--scale", "--max-epochs", "20", "-o", folder.Path("fifo.net")}, {fifo}},
        {{"cascade", data, "--seed", "1", "--max-neurons", "2", "--max-out-epochs", "20", "--max-candidate-epochs", "20",
          "-o", folder.Path("file.net")},
         {"cascade", fifo, "--seed", "1", "--max-neurons", "2", "--max-out-epochs", "20", "--max-candidate-epochs", "20",
          "-o", folder.Path("fifo.net")},
         {fifo}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.onFifos.join(' ').toStdString());
        const Result onFile = Cli(c.onFile);
        ASSERT_EQ(onFile.code, 0) << onFile.err.toStdString();
        // Writers that wait for the command to open each FIFO, as a shell's would.
        std::vector<std::unique_ptr<QProcess>> writers;
        for (const QString& name : c.fifos) {
            writers.push_back(std::make_unique<QProcess>());
            writers.back()->start("sh", {"-c", "exec cat \"$0\" > \"$1\"", data, name});
            ASSERT_TRUE(writers.back()->waitForStarted());
        }
        const Result onFifos = Cli(c.onFifos);
        EXPECT_EQ(onFifos.code, 0) << onFifos.err.toStdString();
        EXPECT_EQ(onFifos.out, onFile.out);
        if (c.onFile.contains("-o")) {
            EXPECT_EQ(Contents(folder.Path("fifo.net")), Contents(folder.Path("file.net")));
        }
        for (const auto& writer : writers) {
            if (!writer->waitForFinished(5000)) writer->kill();
            writer->waitForFinished();
        }
    }
}

TEST_F(TovrimCliStreams, DashIsAStandardStream)
{
    const Result png = Cli({"draw", Trained, "-"});
    EXPECT_EQ(png.code, 0);
    EXPECT_EQ(QImage::fromData(png.out, "PNG").size(), QSize(600, 400));
    const QString data = folder.Path("sums.data");
    ASSERT_EQ(Cli({"make-data", data}).code, 0);
    EXPECT_EQ(Cli({"make-data", "-"}).out, Contents(data));

    const QByteArray network = Contents(Trained);
    EXPECT_EQ(Cli({"add", "-", "3", "4"}, network).out, "7\n");
    EXPECT_EQ(Cli({"info", "-"}, network).code, 0);
    const Result fromData = Cli({"train-file", Trained, "-", "-o", folder.Path("t.net"), "--max-epochs", "10"},
                                Contents(data));
    EXPECT_EQ(fromData.code, 0) << fromData.err.toStdString();
    // test reads its data once: standard input streamed, with no temporary folder to spool it to,
    // gives what the file gives; a damaged stream is named "-" with its line.
    const QStringList noTemporaries{"TMPDIR=" + folder.Path("missing")};
    const Result streamed = Cli({"test", Trained, "-"}, Contents(data), noTemporaries);
    EXPECT_EQ(streamed.code, 0) << streamed.err.toStdString();
    EXPECT_EQ(streamed.out, Cli({"test", Trained, data}).out);
    const Result damaged = Cli({"test", Trained, "-"}, "2 2 1\n0 0 0\n0 x 0\n", noTemporaries);
    EXPECT_EQ(damaged.code, 1);
    EXPECT_TRUE(damaged.err.contains(": -: 3")) << damaged.err.toStdString();
    EXPECT_FALSE(damaged.err.contains("/proc/")) << damaged.err.toStdString();

    // Where standard output carries the results, "-" is wrong usage; so is reading both inputs.
    for (const QStringList& wrong : {QStringList{"train", "--epochs", "0", "-o", "-"},
                                     QStringList{"train", "--epochs", "0", "--diagram", "-"},
                                     QStringList{"train-file", "-", "-", "-o", folder.Path("t.net")}}) {
        const Result r = Cli(wrong);
        EXPECT_EQ(r.code, 2) << wrong.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    EXPECT_EQ(Files(), (QStringList{"sums.data", "t.net"}));
}

TEST_F(TovrimCliStreams, ModesFollowTheReplacedFileOrTheUmask)
{
    const QString kept = folder.Write("kept.data", "old");
    ASSERT_EQ(::chmod(QFile::encodeName(kept).constData(), 0600), 0);
    const mode_t previous = ::umask(027);
    const int keptCode = Cli({"make-data", kept}).code;
    const int newCode = Cli({"make-data", folder.Path("new.data")}).code;
    ::umask(previous);
    ASSERT_EQ(keptCode, 0);
    ASSERT_EQ(newCode, 0);
    const auto mode = [&](const QString& name) {
        struct stat status {};
        ::stat(QFile::encodeName(folder.Path(name)).constData(), &status);
        return status.st_mode & 07777;
    };
    EXPECT_EQ(mode("kept.data"), 0600u);
    EXPECT_EQ(mode("new.data"), 0640u);
}

// SIGINT and SIGTERM end the program by that signal and leave no temporary file.
TEST_F(TovrimCliStreams, SignalsRemoveTheTemporaryFiles)
{
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        QProcess cli;
        cli.start(QStringLiteral(TOVRIM_CLI), {"train", "--epochs", "1000000", "-o", folder.Path("x.net")});
        ASSERT_TRUE(cli.waitForStarted());
        // The output's temporary file is made before the training starts.
        for (int i = 0; i < 600 && Files().isEmpty(); ++i) QThread::msleep(50);
        ASSERT_EQ(Files().size(), 1);
        ::kill(static_cast<pid_t>(cli.processId()), signal);
        ASSERT_TRUE(cli.waitForFinished(60000));
        EXPECT_EQ(cli.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(cli.exitCode(), signal);
        EXPECT_TRUE(Files().isEmpty()) << Files().join(' ').toStdString();
    }
}

TEST_F(TovrimCliStreams, ResultsAreWrittenAsTheyComeAndAFailedWriteIsAnError)
{
    // A link of the test's own to the device that refuses every write.
    const QString full = folder.Path("full");
    ASSERT_TRUE(QFile::link("/dev/full", full));
    QProcess failing;
    failing.setStandardOutputFile(full, QIODevice::Append);
    failing.start(QStringLiteral(TOVRIM_CLI), {"info", Trained});
    ASSERT_TRUE(failing.waitForFinished(60000));
    EXPECT_EQ(failing.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(failing.readAllStandardError()).contains("標準出力に書き込めません"));

    // The first press's line arrives while the second press is still training.
    QProcess presses;
    presses.start(QStringLiteral(TOVRIM_CLI), {"train", "--seed", "1", "--presses", "2"});
    ASSERT_TRUE(presses.waitForReadyRead(120000));
    EXPECT_EQ(presses.readLine().size(), 10);
    EXPECT_EQ(presses.state(), QProcess::Running);
    ASSERT_TRUE(presses.waitForFinished(120000));
}

TEST_F(TovrimCliStreams, HelpVersionAndProgressAreReadableText)
{
    const Result help = Cli({"train-file", "--help"});
    ASSERT_EQ(help.code, 0);
    for (const char c : help.out) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);
    EXPECT_TRUE(help.out.contains("rprop") && help.out.contains("sigmoid_symmetric")) << help.out.toStdString();
    const Result bad = Cli({"train-file", Trained, Trained, "-o", folder.Path("x"), "--hidden-function", "wavy"});
    EXPECT_EQ(bad.code, 2);
    EXPECT_TRUE(bad.err.contains("'wavy' は linear|sigmoid|")) << bad.err.toStdString();

    EXPECT_EQ(Cli({"--version"}).out, "tovrim-cli " TOVRIM_VERSION "\n");

    // Progress on a terminal (script gives the program one): plain text, no escape sequences;
    // none with --quiet.
    const auto onTerminal = [&](const QString& command) {
        QProcess script;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TERM", "dumb");
        script.setProcessEnvironment(environment);
        script.start("script", {"-q", "-e", "-c", command, folder.Path("typescript")});
        script.waitForFinished(120000);
        return Contents(folder.Path("typescript"));
    };
    const QByteArray shown = onTerminal(QStringLiteral(TOVRIM_CLI) + " train --seed 1 --epochs 2000");
    EXPECT_TRUE(shown.contains("エポック 2000/2000")) << shown.toStdString();
    EXPECT_FALSE(shown.contains('\033')) << shown.toStdString();
    EXPECT_FALSE(onTerminal(QStringLiteral(TOVRIM_CLI) + " train -q --seed 1 --epochs 2000").contains("エポック 2000/2000"));
    // A network trained and not saved: said on a terminal, where a person reads; never in a
    // script's standard error.
    const QString notSaved = "tovrim-cli: 学習したネットワークは保存されません（-o FILE で保存します）";
    EXPECT_TRUE(QString::fromUtf8(shown).contains(notSaved)) << shown.toStdString();
    const QByteArray saved =
        onTerminal(QStringLiteral(TOVRIM_CLI) + " train --seed 1 --epochs 10 -o " + folder.Path("saved.net"));
    EXPECT_TRUE(QFile::exists(folder.Path("saved.net")));
    EXPECT_FALSE(QString::fromUtf8(saved).contains(notSaved)) << saved.toStdString();
    const Result script = Cli({"train", "--seed", "1", "--epochs", "10"});
    EXPECT_EQ(script.code, 0);
    EXPECT_EQ(script.err, "");
    // tune counts its candidates as they end, from whichever thread trained them.
    const QString data = folder.Path("sums.data");
    ASSERT_EQ(Cli({"make-data", data}).code, 0);
    const QByteArray tuned = onTerminal(QStringLiteral(TOVRIM_CLI) + " tune --layers 2 3 1 --epochs 10 --jobs 2 " + data);
    EXPECT_TRUE(tuned.contains("候補 0/5 を学習済み") && tuned.contains("候補 5/5 を学習済み、最後は "))
        << tuned.toStdString();
}

// One language per run, as the user's locale says: Japanese under a Japanese one (LANGUAGE
// first), English under any other; the help, the program's and the wrapper's messages and the
// result labels alike. Numbers are written the same in both.
TEST_F(TovrimCliStreams, OneLanguagePerRunAsTheLocaleSays)
{
    const QString missing = folder.Path("missing.net");
    struct Case {
        QStringList arguments;
        QStringList japanese, english;  // in the output (standard output and error) in each language
    };
    const Case cases[] = {
        {{"train-file", "--help"},
         {"保存したネットワークを学習データファイルで学習させる", "使い方:", "[オプション]"},
         {"Train a saved network from a training-data file", "Usage:", "[OPTIONS]"}},
        {{"add", "", "3", "4"},
         {"NET: ファイル名が空です", "詳しくは --help を付けて実行してください。"},
         {"NET: a file name cannot be empty", "Run with --help for more information."}},
        {{"info", missing}, {"ネットワークファイルを読み込めません"}, {missing}},
        {{"info", Trained}, {"レイヤー数: 4", "スケーリング: なし"}, {"layers: 4", "scaled: no"}},
    };
    // As a user sets the locale; what the test's own environment says of it is taken out first.
    const QStringList unset{"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    const QStringList japanese[] = {unset + QStringList{"LANG=ja_JP.UTF-8"},
                                    unset + QStringList{"LANG=C", "LANGUAGE=ja:en"}};
    const QStringList english[] = {unset + QStringList{"LANG=en_US.UTF-8"}, unset + QStringList{"LANG=C"},
                                   unset + QStringList{"LANG=ja_JP.UTF-8", "LC_ALL=en_US.UTF-8"},
                                   // The C locale asked for outright outweighs LANGUAGE, as in gettext.
                                   unset + QStringList{"LANGUAGE=ja", "LC_ALL=C"},
                                   unset + QStringList{"LANG=ja_JP.UTF-8", "LANGUAGE=ja", "LC_MESSAGES=POSIX"}};
    const QRegularExpression japaneseScript("[\\x{3040}-\\x{30ff}\\x{3400}-\\x{9fff}\\x{ff00}-\\x{ffef}]");
    const auto output = [](const Result& r) { return QString::fromUtf8(r.out) + r.err; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        for (const QStringList& locale : japanese) {
            SCOPED_TRACE(locale.join(' ').toStdString());
            const QString shown = output(Cli(c.arguments, {}, locale));
            for (const QString& text : c.japanese) EXPECT_TRUE(shown.contains(text)) << shown.toStdString();
        }
        for (const QStringList& locale : english) {
            SCOPED_TRACE(locale.join(' ').toStdString());
            const QString shown = output(Cli(c.arguments, {}, locale));
            for (const QString& text : c.english) EXPECT_TRUE(shown.contains(text)) << shown.toStdString();
            EXPECT_FALSE(shown.contains(japaneseScript)) << shown.toStdString();
        }
    }
    const Result inJapanese = Cli({"add", Trained, "3", "4"}, {}, japanese[0]);
    EXPECT_EQ(inJapanese.out, "7\n");
    EXPECT_EQ(Cli({"add", Trained, "3", "4"}, {}, english[0]).out, inJapanese.out);
    const Result tableJapanese = Cli({"table", "--json", Trained}, {}, japanese[0]);
    EXPECT_FALSE(tableJapanese.out.isEmpty());
    EXPECT_EQ(Cli({"table", "--json", Trained}, {}, english[0]).out, tableJapanese.out);
}

// The system's reason for a failure speaks the run's language: Japanese wherever the run is
// Japanese and the system has its messages in Japanese (the locale itself need not be made),
// English in an English run whatever the locale would give (de_DE.UTF-8 is made for the tests).
TEST_F(TovrimCliStreams, SystemReasonsSpeakTheRunsLanguage)
{
    const QString missing = folder.Path("missing.net");
    const QString english = "No such file or directory";
    const QRegularExpression japaneseScript("[\\x{3040}-\\x{30ff}\\x{3400}-\\x{9fff}]");
    const bool systemHasJapanese = QFile::exists("/usr/share/locale/ja/LC_MESSAGES/libc.mo");
    const QStringList unset{"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    const struct {
        QStringList locale;
        bool japanese;
    } locales[] = {
        {{"LANG=C", "LANGUAGE=ja"}, true},
        {{"LANG=ja_JP.UTF-8"}, true},
        // German first, which the program lacks: the run, and the reason, in Japanese.
        {{"LANG=de_DE.UTF-8", "LANGUAGE=de:ja"}, true},
        {{"LANG=de_DE.UTF-8"}, false},
        {{"LANG=ja_JP.UTF-8", "LC_ALL=C"}, false},
        {{"LANG=C"}, false},
    };
    // The reason comes last, after the file's name; draw runs in the pictures' program.
    const QStringList commands[] = {{"info", missing}, {"draw", missing, folder.Path("d.png")}};
    for (const auto& l : locales)
        for (const QStringList& command : commands) {
            SCOPED_TRACE((l.locale.join(' ') + " " + command.front()).toStdString());
            const Result r = Cli(command, {}, unset + l.locale);
            EXPECT_EQ(r.code, 1);
            const QString line = r.err.trimmed();
            ASSERT_TRUE(line.contains(missing + ": ")) << r.err.toStdString();
            const QString reason = line.section(": ", -1);
            if (l.japanese) {
                if (!systemHasJapanese) continue;
                EXPECT_TRUE(reason.contains(japaneseScript)) << r.err.toStdString();
                EXPECT_NE(reason, english);
            } else {
                EXPECT_EQ(reason, english) << r.err.toStdString();
            }
        }
}

} // namespace
