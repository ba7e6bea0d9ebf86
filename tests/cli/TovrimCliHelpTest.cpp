// tovrim-cli's help and usage errors as a user reads them: ranges and defaults in words, only
// the choices a command takes, the parser's refusals in the run's language, and a pointer to
// the data format where a file is not in it.

#include "CliRunner.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

class TovrimCliHelp : public testing::Test {
protected:
    const QString trained = QStringLiteral(TOVRIM_CLI_NETWORK);
    const testfiles::Folder folder;
};

// The entry of option in a help page: its line and the lines of its description that follow,
// up to the next option's.
QString Entry(const QString& help, const QString& option)
{
    const QStringList lines = help.split('\n');
    QString entry;
    bool in = false;
    for (const QString& line : lines) {
        const bool starts = line.startsWith("  -");
        if (starts) in = line.startsWith("  " + option + " ") || line.startsWith("  " + option + ",");
        else if (!line.startsWith("      ")) in = false;
        if (in) entry += line + '\n';
    }
    return entry;
}

TEST_F(TovrimCliHelp, OptionsShowTheirRangesDefaultsAndChoicesInWords)
{
    struct Case {
        QString command, option;
        QStringList shown, hidden = {};  // texts the option's entry holds, and texts it must not
    };
    const QStringList internals{"3.4028", "0..", "1797", "FLOAT:", "INT:"};
    const Case cases[] = {
        {"train", "--epochs", {"(a whole number, 0 or more; default: 30000)"}},
        {"train", "--presses", {"(a whole number, 0 or more; default: 1)"}},
        {"train", "--seed", {"(a whole number, 0 or more; default: new random numbers each run)"}},
        {"train-file", "--max-epochs", {"(a whole number, 0 or more; default: 10000)"}},
        {"train-file", "--desired-error", {"(a number, 0 or more; default: 0.0001)"}},
        {"train-file", "--algorithm", {"NAME:incremental|batch|rprop|quickprop|sarprop", "(default: the network's own)"}},
        {"train-file", "--learning-rate", {"(a number, 0 or more; default: the network's own)"}},
        {"train-file", "--momentum", {"(a number, 0 or more; default: the network's own)"}},
        {"train-file", "--hidden-function", {"NAME:linear|sigmoid|", "(default: the network's own)"}, {"threshold"}},
        {"train-file", "--output-function", {"|sin|cos\n", "(default: the network's own)"}, {"threshold"}},
        {"train-file", "--min-improvement", {"(a number, from 0 to 1; default: 0)"}},
        {"train-file", "--patience", {"(a whole number, 1 or more)"}},
        {"cascade", "--algorithm", {"NAME:rprop|quickprop|sarprop\n", "(default: the network's own)"}, {"batch"}},
        {"cascade", "--max-out-epochs", {"(a whole number, 1 or more; default: the network's own)"}},
        {"cascade", "--candidate-groups", {"(a whole number, 1 or more; default: the network's own)"}},
        {"cascade", "--max-neurons", {"(a whole number, 0 or more; default: 20)"}},
        {"cascade", "--output-function", {"(default: the network's own)"}, {"threshold"}},
        {"create", "--connection-rate", {"(a number, from 0 to 1; default: 1)"}},
        {"create", "--hidden-function", {"threshold", " (default sigmoid)"}, {"the network's own"}},
        {"tune", "--layers", {"(a whole number, 1 or more)"}},
        {"tune", "--hidden-functions", {"NAME,..."}, {"threshold"}},
        {"tune", "--epochs", {"(a whole number, 1 or more; default: "}},
        {"test", "--threshold", {"(a number"}},
        {"train-file", "-o", {"-o,--output FILE REQUIRED"}},
        {"tune", "--from", {"--from NET "}},
        {"tune", "--test", {"--test DATA "}},
        {"tune", "--chart", {"--chart (FILE.png) OR (FILE.svg)"}},
        {"import", "--inputs", {"--inputs COLS "}},
        {"split", "--fractions", {"--fractions F,F,... "}, {"POSITIVE", " x 2"}},
        {"import", "--missing", {"--missing drop|mean|median|VALUE "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.command + " " + c.option).toStdString());
        const Result help = Cli({c.command, "--help"}, {}, {"LANGUAGE=en"});
        ASSERT_EQ(help.code, 0);
        const QString entry = Entry(QString::fromUtf8(help.out), c.option);
        ASSERT_FALSE(entry.isEmpty()) << help.out.toStdString();
        for (const QString& text : c.shown) EXPECT_TRUE(entry.contains(text)) << entry.toStdString();
        for (const QString& text : c.hidden + internals) EXPECT_FALSE(entry.contains(text)) << entry.toStdString();
    }
    // In Japanese too, with no type name that contradicts the range (an unsigned type's "0 or more").
    const QString japanese = Entry(QString::fromUtf8(Cli({"cascade", "--help"}).out), "--max-out-epochs");
    EXPECT_TRUE(japanese.contains("--max-out-epochs 整数 ")) << japanese.toStdString();
    EXPECT_TRUE(japanese.contains("(1 以上の整数、既定値: ネットワーク自身の設定)")) << japanese.toStdString();
    EXPECT_FALSE(japanese.contains("0 以上")) << japanese.toStdString();
    // What train does, in words, with the window's button named after.
    const Result top = Cli({"--help"}, {}, {"LANGUAGE=en"});
    EXPECT_TRUE(top.out.contains("Train the adding network (2-5-2-1) on the 121 sums, as the window's 学習 (train) "
                                 "button does"))
        << top.out.toStdString();
    EXPECT_TRUE(top.out.contains("The network's answer for A + B, as the window's 加算 (add) button gives it"))
        << top.out.toStdString();
    // No value is named by the parser's type ("TEXT"): by what it is, or by the positional's name.
    const QStringList commands = QString::fromUtf8(top.out)
                                     .section(QRegularExpression("\n[A-Za-z]+:\n"), -1)
                                     .split('\n', Qt::SkipEmptyParts);
    ASSERT_GT(commands.size(), 10) << top.out.toStdString();
    for (const QString& line : commands) {
        const QString command = line.simplified().section(' ', 0, 0);
        SCOPED_TRACE(command.toStdString());
        EXPECT_FALSE(Cli({command, "--help"}, {}, {"LANGUAGE=en"}).out.contains("TEXT"));
        EXPECT_FALSE(QString::fromUtf8(Cli({command, "--help"}).out).contains("テキスト"));
    }
    // The data format ends the help of a command that reads data.
    const Result trainFile = Cli({"train-file", "--help"}, {}, {"LANGUAGE=en"});
    EXPECT_TRUE(trainFile.out.contains("The library's data format: a line 'SAMPLES INPUTS OUTPUTS', then for each "
                                       "sample a line of inputs and a line of outputs"))
        << trainFile.out.toStdString();
}

// The parser's refusals: usage (exit 2) before any work, in the run's language (Japanese here),
// with the program's prefix and the option named.
TEST_F(TovrimCliHelp, UsageErrorsAreTranslatedAndNameTheOption)
{
    const QString data = folder.Path("sums.data");
    ASSERT_EQ(Cli({"make-data", data}).code, 0);
    const QString kept = folder.Write("kept.net", "keep me");
    const TCliCase cases[] = {
        {{"tune", "--layers", "2", "0", "1", data}, 2, "tovrim-cli: --layers: 1 以上でなければなりません"},
        {{"create", "2", "-o", kept}, 2, "tovrim-cli: SIZE は 1 個ではなく 2 個以上の値を取ります"},
        {{"train", "--epochs", "1e3", "-o", kept}, 2, "tovrim-cli: --epochs: '1e3' は整数ではありません"},
        {{"train", "--epochs", "99999999999", "-o", kept}, 2, "--epochs: '99999999999' は大きすぎます: 最大 2147483647"},
        {{"train", "--seed", "abc", "-o", kept}, 2, "--seed: 'abc' は整数ではありません"},
        {{"train-file", trained, data, "-o", kept, "--desired-error", "-1"}, 2, "--desired-error: 0 以上でなければなりません"},
        {{"create", "2", "1", "-o", kept, "--connection-rate", "2"}, 2,
         "--connection-rate: 0 から 1 まででなければなりません"},
        {{"cascade", data, "-o", kept, "--algorithm", "batch"}, 2,
         "tovrim-cli: --algorithm: 'batch' は rprop|quickprop|sarprop のいずれでもありません"},
        {{"train-file", trained, data, "-o", kept, "--hidden-function", "threshold"}, 2,
         "--hidden-function: 'threshold' は linear|sigmoid|"},
        // The old spelling is refused under the option's name.
        {{"train-file", trained, data, "-o", kept, "--hidden", "threshold"}, 2,
         "--hidden-function: 'threshold' は linear|sigmoid|"},
        {{"cascade", data, "-o", kept, "--output-function", "threshold_symmetric"}, 2,
         "--output-function: 'threshold_symmetric' は"},
        {{"tune", data, "--layers", "2", "3", "1", "-o", kept, "--hidden-functions", "sigmoid,threshold"}, 2,
         "--hidden-functions: 'threshold' は"},
        {{"train", "--epochs"}, 2, "tovrim-cli: --epochs には値が必要です"},
        {{"train", "-o", kept, "surplus"}, 2, "tovrim-cli: 想定外の引数: surplus"},
        {{}, 2, "tovrim-cli: コマンドが必要です\n詳しくは --help を付けて実行してください。"},
        {{"info"}, 2, "tovrim-cli: NET が必要です"},
    };
    ExpectEach(cases, [&](const Result& r) {
        EXPECT_EQ(Contents(kept), "keep me");
        EXPECT_FALSE(r.err.contains("required") || r.err.contains("Expected") || r.err.contains("not expected"))
            << r.err.toStdString();
    });
}

// A file whose first line is no header of the data format (a table, a network) is refused with
// the format said; one whose header is the format's, with its own fault alone.
TEST_F(TovrimCliHelp, DataThatIsNotInTheFormatPointsToIt)
{
    const QString table = folder.Write("iris.csv", "a,b,class\n1,2,x\n");
    const QString wide = folder.Write("wide.data", "1 3 1\n0 0 0\n0\n");
    const QString kept = folder.Path("out.net");
    const QString format = "ライブラリのデータ形式: 1 行目に「サンプル数 入力数 出力数」";
    struct Case {
        QStringList arguments;
        bool pointed;
    };
    const Case cases[] = {
        {{"train-file", trained, table, "-o", kept}, true},
        {{"test", trained, table}, true},
        {{"cascade", table, "-o", kept}, true},
        {{"train-file", trained, trained, "-o", kept}, true},
        {{"train-file", trained, wide, "-o", kept}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Result r = Cli(c.arguments);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.startsWith("tovrim-cli: 学習データを読み込めません")) << r.err.toStdString();
        EXPECT_EQ(r.err.contains(format), c.pointed) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(kept));
    }
    // The system's reason for a file that cannot be opened.
    const Result missing = Cli({"info", folder.Path("missing.net")});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.err.contains(": 開けません: ")) << missing.err.toStdString();
}

// The old spellings that scripts may use: train-file's --epochs (the name that train and tune
// give an exact count; the network, trained already, would stop at once at the default desired
// error) and --hidden of train-file and create, each the option of its new name. Neither help
// nor completion shows them.
TEST_F(TovrimCliHelp, OldSpellingsAreTheirOptionsUnshown)
{
    const QString data = folder.Path("sums.data");
    ASSERT_EQ(Cli({"make-data", data}).code, 0);
    const auto trainFile = [&](const QString& out, const QStringList& options) {
        ASSERT_EQ(Cli(QStringList{"train-file", trained, data, "-o", folder.Path(out), "--desired-error", "0"} + options).code, 0);
    };
    trainFile("a.net", {"--max-epochs", "7"});
    trainFile("b.net", {"--epochs", "7"});
    trainFile("c.net", {"--epochs", "8"});
    EXPECT_EQ(Contents(folder.Path("a.net")), Contents(folder.Path("b.net")));
    EXPECT_NE(Contents(folder.Path("a.net")), Contents(folder.Path("c.net")));
    trainFile("d.net", {"--max-epochs", "7", "--hidden-function", "elliot"});
    trainFile("e.net", {"--max-epochs", "7", "--hidden", "elliot"});
    EXPECT_EQ(Contents(folder.Path("d.net")), Contents(folder.Path("e.net")));
    EXPECT_NE(Contents(folder.Path("a.net")), Contents(folder.Path("d.net")));
    const auto create = [&](const QString& out, const QString& option, const QString& function) {
        ASSERT_EQ(Cli({"create", "2", "3", "1", "--seed", "2", option, function, "-o", folder.Path(out)}).code, 0);
    };
    create("f.net", "--hidden-function", "sigmoid_symmetric");
    create("g.net", "--hidden", "sigmoid_symmetric");
    create("h.net", "--hidden", "linear");
    EXPECT_EQ(Contents(folder.Path("f.net")), Contents(folder.Path("g.net")));
    EXPECT_NE(Contents(folder.Path("f.net")), Contents(folder.Path("h.net")));

    const QRegularExpression old("--epochs\\b|--hidden\\b(?!-)");
    for (const QString command : {"train-file", "create"}) {
        const QString help = QString::fromUtf8(Cli({command, "--help"}, {}, {"LANGUAGE=en"}).out);
        EXPECT_TRUE(help.contains("--hidden-function")) << help.toStdString();
        EXPECT_FALSE(old.match(help).hasMatch()) << help.toStdString();
    }
    const QString bash = QString::fromUtf8(Cli({"completion", "bash"}).out);
    EXPECT_TRUE(bash.contains("--hidden-function")) << bash.toStdString();
    EXPECT_FALSE(old.match(bash.section("train-file)", 1, 1).section(";;", 0, 0)).hasMatch());
    EXPECT_FALSE(old.match(bash.section("    create)", 1, 1).section(";;", 0, 0)).hasMatch());
}

} // namespace
