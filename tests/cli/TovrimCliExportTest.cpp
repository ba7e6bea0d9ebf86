// tovrim-cli's export and test --fixed, run as a person would: the C code of a network, compiled
// by the system's C compiler, answering as run does; the library's fixed-point file and its
// decimal point, loaded by tovrim-fixed; the fixed-point code answering as tovrim-fixed does; the
// fixed-point error, found beside tovrim-cli and where installation puts tovrim-fixed; and the
// refusals, which leave no file behind.

#include "BroxFann.h"
#include "CliRunner.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

const QString Fixed = QStringLiteral(TOVRIM_FIXED);

// Compiles main.c with the code that export wrote into folder (adder.c, adder.h) into
// folder/program, with the strict flags that the code must pass.
Result Compile(const testfiles::Folder& folder, const std::string& driver)
{
    folder.Write("main.c", driver);
    return RunProgram(QStringLiteral(TOVRIM_CC),
                      {"-std=c99", "-Wall", "-Wextra", "-Werror", "-pedantic", "-O2", "-o", folder.Path("program"),
                       folder.Path("main.c"), folder.Path("adder.c"), "-lm"});
}

// Reads samples from standard input, prints the bits of each output in hexadecimal, a line per
// sample: the float code's answers exactly, whatever the locale.
const char* const FloatDriver = R"(#include "adder.h"
#include <stdint.h>
#include <stdio.h>
#include <string.h>

int main(void)
{
    float in[ADDER_NUM_INPUT], out[ADDER_NUM_OUTPUT];
    uint32_t bits;
    int i;
    for (;;) {
        for (i = 0; i < ADDER_NUM_INPUT; ++i)
            if (scanf("%f", &in[i]) != 1) return 0;
        adder_run(in, out);
        for (i = 0; i < ADDER_NUM_OUTPUT; ++i) {
            memcpy(&bits, &out[i], sizeof bits);
            printf(i ? " %08lx" : "%08lx", (unsigned long)bits);
        }
        putchar('\n');
    }
}
)";

// The same in fixed point: integers in, integers out.
const char* const FixedDriver = R"(#include "adder.h"
#include <stdio.h>

int main(void)
{
    int32_t in[ADDER_NUM_INPUT], out[ADDER_NUM_OUTPUT];
    long value;
    int i;
    for (;;) {
        for (i = 0; i < ADDER_NUM_INPUT; ++i) {
            if (scanf("%ld", &value) != 1) return 0;
            in[i] = (int32_t)value;
        }
        adder_run(in, out);
        for (i = 0; i < ADDER_NUM_OUTPUT; ++i) printf(i ? " %ld" : "%ld", (long)out[i]);
        putchar('\n');
    }
}
)";

// run's answers (shortest float texts) as the bits that the float driver prints.
QByteArray AsBits(const QByteArray& answers)
{
    std::istringstream lines(answers.toStdString());
    std::string out;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        bool first = true;
        for (std::string word; words >> word; first = false) {
            float value = 0;
            const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
            EXPECT_TRUE(error == std::errc() && end == word.data() + word.size()) << word;
            std::uint32_t bits;
            std::memcpy(&bits, &value, sizeof bits);
            char hex[16];
            std::snprintf(hex, sizeof hex, "%08lx", static_cast<unsigned long>(bits));
            if (!first) out += ' ';
            out += hex;
        }
        out += '\n';
    }
    return QByteArray::fromStdString(out);
}

// A 2-3-2 network with every weight fixed (sigmoid, steepness 0.5).
const std::vector<float> Weights232{0.5f, -1.25f, 0.75f, 2.0f, 0.125f, -0.5f, -0.3f, 1.1f, 0.2f,
                                    1.5f, -2.0f, 0.25f, 0.1f, -0.7f, 0.9f, 1.3f, -0.05f};
// A 2-3-1 network with every weight fixed, for the sums.
const std::vector<float> Weights231{0.8f, 0.6f, -0.2f, -0.9f, 0.4f, 0.1f, 0.3f, -0.7f, 0.05f, 1.2f, -0.6f, 0.9f, 0.2f};

// Each sum of 0..10 + 0..10 as run's input lines.
QByteArray SumInputs()
{
    QByteArray text;
    for (int a = 0; a <= 10; ++a)
        for (int b = 0; b <= 10; ++b) text += QByteArray::number(a) + " " + QByteArray::number(b) + "\n";
    return text;
}

// The library's fixed-point file of a network file, as the float library writes it.
TFixedFile LibraryFixed(const QString& network)
{
    return TBroxFann(network).SaveToFixed();
}

// The float code of a network, written beside its header, compiled with the strict flags, answers
// every input line with run's outputs bit for bit: a layered network, and one scaled to the sums
// in their own units (raw values in, raw values out).
TEST(TovrimCliExport, FloatCodeAnswersAsRunDoes)
{
    const testfiles::Folder folder;
    const QString plain = folder.Write("plain.net", testfiles::NetworkText({2, 3, 2}, Weights232));
    const QString raw = folder.Write("sums.data", testfiles::RawSumsText());
    {
        TBroxFann net(folder.Write("scaled.net", testfiles::NetworkText({2, 3, 1}, Weights231)));
        net.SetScalingFromFile(raw);
        net.SaveToFile(folder.Path("scaled.net"));
    }
    struct TCase {
        QString network;
        QByteArray inputs;
    };
    const TCase cases[] = {
        {plain, "0 0\n1 -1\n0.25 0.75\n-3.5 2\n1e-3 100\n"},
        {folder.Path("scaled.net"), SumInputs()},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.network.toStdString());
        const Result exported = Cli({"export", c.network, "--c", folder.Path("adder.c"), "--name", "adder"});
        ASSERT_EQ(exported.code, 0) << exported.err.toStdString();
        EXPECT_EQ(exported.out, "");
        EXPECT_TRUE(testfiles::Contents(folder.Path("adder.c")).find("#include \"adder.h\"") != std::string::npos);
        const Result compiled = Compile(folder, FloatDriver);
        ASSERT_EQ(compiled.code, 0) << compiled.err.toStdString();

        const Result run = Cli({"run", c.network}, c.inputs);
        ASSERT_EQ(run.code, 0) << run.err.toStdString();
        const Result code = RunProgram(folder.Path("program"), {}, c.inputs);
        ASSERT_EQ(code.code, 0) << code.err.toStdString();
        EXPECT_EQ(code.out, AsBits(run.out));
        EXPECT_EQ(code.out.count('\n'), c.inputs.count('\n'));
    }
}

// export --fixed writes the library's own fixed-point file, which tovrim-fixed loads, and prints
// its decimal point; to standard output the file alone, the decimal point on standard error. With
// --c, the fixed-point code answers as the library's fixed-point build (tovrim-fixed) does.
TEST(TovrimCliExport, FixedPointFileAndCode)
{
    const testfiles::Folder folder;
    const QString net = folder.Write("plain.net", testfiles::NetworkText({2, 3, 2}, Weights232));
    const TFixedFile library = LibraryFixed(net);
    ASSERT_GE(library.decimalPoint, 6);
    const QString decimalPoint = QStringLiteral("小数点の位置: %1\n").arg(library.decimalPoint);

    const QString file = folder.Path("fixed.net");
    const Result exported = Cli({"export", net, "--fixed", file});
    ASSERT_EQ(exported.code, 0) << exported.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(exported.out), decimalPoint);
    EXPECT_EQ(exported.err, "");
    const QByteArray bytes = Contents(file);
    EXPECT_EQ(bytes, library.bytes);
    const Result loaded = RunProgram(Fixed, {"describe"},
                                     "tovrim-fixed " TOVRIM_VERSION "\nnetwork " + QByteArray::number(bytes.size()) +
                                         "\n" + bytes);
    EXPECT_EQ(loaded.code, 0) << loaded.err.toStdString();
    EXPECT_TRUE(loaded.out.contains("decimal_point " + QByteArray::number(library.decimalPoint) + "\n"));

    const Result toStandardOutput = Cli({"export", net, "--fixed", "-"});
    EXPECT_EQ(toStandardOutput.code, 0) << toStandardOutput.err.toStdString();
    EXPECT_EQ(toStandardOutput.out, library.bytes);
    EXPECT_EQ(toStandardOutput.err, decimalPoint);

    // The file and the code at once; the code alone gives the same code.
    const Result both = Cli({"export", net, "--fixed", file, "--c", folder.Path("adder.c"), "--name", "adder"});
    ASSERT_EQ(both.code, 0) << both.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(both.out), decimalPoint);
    const std::string code = testfiles::Contents(folder.Path("adder.c"));
    EXPECT_TRUE(testfiles::Contents(folder.Path("adder.h")).find("#define ADDER_DECIMAL_POINT " +
                                                                  std::to_string(library.decimalPoint)) !=
                std::string::npos);
    ASSERT_EQ(Cli({"export", net, "--fixed", "--c", folder.Path("adder.c"), "--name", "adder"}).code, 0);
    EXPECT_EQ(testfiles::Contents(folder.Path("adder.c")), code);
    const Result compiled = Compile(folder, FixedDriver);
    ASSERT_EQ(compiled.code, 0) << compiled.err.toStdString();

    // Inputs from -2 to 2 in steps of a sixteenth, in the network's fixed point.
    QByteArray samples;
    for (int a = -32; a <= 32; a += 3)
        for (int b = -32; b <= 32; b += 5)
            samples += QByteArray::number(a << (library.decimalPoint - 4)) + " " +
                       QByteArray::number(b << (library.decimalPoint - 4)) + "\n";
    const Result answers = RunProgram(folder.Path("program"), {}, samples);
    ASSERT_EQ(answers.code, 0) << answers.err.toStdString();
    const Result expected = RunProgram(Fixed, {"run"},
                                       "tovrim-fixed " TOVRIM_VERSION "\nnetwork " + QByteArray::number(bytes.size()) +
                                           "\n" + bytes + "samples 2 0\n" + samples);
    ASSERT_EQ(expected.code, 0) << expected.err.toStdString();
    EXPECT_EQ(answers.out.simplified(), expected.out.simplified());
    EXPECT_EQ(answers.out.count('\n'), samples.count('\n'));

    // A coarse decimal point is exported with a warning.
    std::vector<float> large = Weights232;
    for (float& w : large) w *= 1e6f;
    const QString coarse = folder.Write("coarse.net", testfiles::NetworkText({2, 3, 2}, large));
    const int coarsePoint = LibraryFixed(coarse).decimalPoint;
    ASSERT_TRUE(coarsePoint >= 0 && coarsePoint < 6) << coarsePoint;
    const Result warned = Cli({"export", coarse, "--fixed", folder.Path("coarse-fixed.net")});
    EXPECT_EQ(warned.code, 0) << warned.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(warned.out), QStringLiteral("小数点の位置: %1\n").arg(coarsePoint));
    EXPECT_TRUE(warned.err.startsWith(QStringLiteral("tovrim-cli: 警告: 小数点の位置は %1 です").arg(coarsePoint)))
        << warned.err.toStdString();
    EXPECT_EQ(Contents(folder.Path("coarse-fixed.net")), LibraryFixed(coarse).bytes);
}

// test --fixed gives the fixed-point network's error: on the same samples, at the network's
// decimal point, near the float error but its own; tovrim-cli finds tovrim-fixed beside itself in
// the build folder and, installed, in libexec/tovrim, and without it says what it looked for.
TEST(TovrimCliExport, TestGivesTheFixedPointError)
{
    const testfiles::Folder folder;
    const QString net = folder.Write("plain.net", testfiles::NetworkText({2, 3, 2}, Weights232));
    QString data = "6 2 2\n";
    for (const char* sample : {"0 0\n0.2 0.8\n", "0.5 -0.5\n0.1 0.3\n", "-1 1\n0.9 0.1\n", "0.3 0.3\n0.5 0.5\n",
                               "0.7 -0.2\n0 1\n", "1 -1\n0.4 0.6\n"})
        data += sample;
    const QString dataFile = folder.Write("data.data", data.toStdString());
    const Result floatTest = Cli({"test", net, dataFile, "--json"});
    const Result fixedTest = Cli({"test", net, dataFile, "--json", "--fixed"});
    ASSERT_EQ(floatTest.code, 0) << floatTest.err.toStdString();
    ASSERT_EQ(fixedTest.code, 0) << fixedTest.err.toStdString();
    const QJsonObject f = QJsonDocument::fromJson(floatTest.out).object(), x = QJsonDocument::fromJson(fixedTest.out).object();
    EXPECT_EQ(x.value("samples").toInt(), 6);
    EXPECT_EQ(x.value("decimal_point").toInt(), LibraryFixed(net).decimalPoint);
    EXPECT_EQ(x.value("inputs_out_of_range").toInt(), 0);
    const double floatMse = f.value("mse").toDouble(), fixedMse = x.value("mse").toDouble();
    EXPECT_GT(fixedMse, 0.0);
    EXPECT_NE(fixedMse, floatMse);
    EXPECT_NEAR(fixedMse, floatMse, 0.05 * floatMse);
    EXPECT_EQ(x.value("max_error").toArray().size(), 2);

    // As text, with the decimal point; inputs beyond -1..1 are counted.
    const QString wide = folder.Write("wide.data", "2 2 2\n0 3\n0.5 0.5\n-2 -4\n0.5 0.5\n");
    const Result text = Cli({"test", net, wide, "--fixed"});
    ASSERT_EQ(text.code, 0) << text.err.toStdString();
    const QString shown = QString::fromUtf8(text.out);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("小数点の位置: %1\n").arg(LibraryFixed(net).decimalPoint))) << shown.toStdString();
    EXPECT_TRUE(shown.section('\n', 1, 1).endsWith(": 3")) << shown.toStdString();
    const Result wideJson = Cli({"test", net, wide, "--fixed", "--json"});
    const QJsonObject w = QJsonDocument::fromJson(wideJson.out).object();
    EXPECT_EQ(w.value("samples").toInt(), 2);
    EXPECT_EQ(w.value("inputs_out_of_range").toInt(), 3);

    // Installed: tovrim-cli in bin/, tovrim-fixed in libexec/tovrim.
    const TInstalledCli installed = InstallCli(folder.Path("prefix"));
    ASSERT_FALSE(installed.cli.isEmpty());
    const QString cli = installed.cli, installedFixed = installed.programs + "/tovrim-fixed";
    const QStringList test{"test", net, dataFile, "--json", "--fixed"};
    Result r = RunProgram(cli, test, {}, {"LANGUAGE=en"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("cannot start the program that runs fixed-point networks: " + installedFixed +
                               ": No such file or directory"))
        << r.err.toStdString();
    EXPECT_EQ(r.out, "");
    ASSERT_TRUE(QFile::copy(Fixed, installedFixed));
    r = RunProgram(cli, test, {}, {"LANGUAGE=en"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, fixedTest.out);
}

// What the fixed-point run cannot compute, a name that is no C identifier, a file name that is no
// C source and a command with nothing to do are refused with their reasons, and no file is written.
TEST(TovrimCliExport, RefusalsWriteNothing)
{
    const testfiles::Folder folder;
    const std::string text = testfiles::NetworkText({2, 3, 2}, Weights232);
    const QString net = folder.Write("plain.net", text);
    // FANN_GAUSSIAN (7) in the first hidden neuron.
    const QString gaussian = folder.Write("gaussian.net", testfiles::Replaced(text, "(3, 3, 0.5)", "(3, 7, 0.5)"));
    std::vector<float> huge = Weights232;
    for (float& w : huge) w *= 1e9f;
    const QString tooLarge = folder.Write("huge.net", testfiles::NetworkText({2, 3, 2}, huge));
    // One weight that is not finite; two whose sum a float cannot hold.
    const auto changed = [&](const char* name, float first, float second) {
        std::vector<float> weights = Weights232;
        weights[0] = first;
        weights[1] = second;
        return folder.Write(name, testfiles::NetworkText({2, 3, 2}, weights));
    };
    const QString infinite = changed("inf.net", INFINITY, 1.0f), notANumber = changed("nan.net", 1.0f, NAN);
    const QString overflowing = changed("overflow.net", 3e38f, 3e38f);
    const QString raw = folder.Write("sums.data", testfiles::RawSumsText());
    {
        TBroxFann scaled(folder.Write("scaled.net", testfiles::NetworkText({2, 3, 1}, Weights231)));
        scaled.SetScalingFromFile(raw);
        scaled.SaveToFile(folder.Path("scaled.net"));
    }
    const QStringList inputs = QDir(folder.Path(".")).entryList(QDir::Files);
    const QString c = folder.Path("out.c"), fixedFile = folder.Path("out.net");
    const TCliCase cases[] = {
        {{"export", folder.Path("scaled.net"), "--fixed", fixedFile}, 1, "スケーリングしたネットワークは固定小数点にできません"},
        {{"export", folder.Path("scaled.net"), "--fixed", "--c", c}, 1, "スケーリングしたネットワークは固定小数点にできません"},
        {{"test", folder.Path("scaled.net"), raw, "--fixed"}, 1, "スケーリングしたネットワークは固定小数点にできません"},
        {{"export", gaussian, "--fixed", fixedFile, "--c", c}, 1, "ライブラリの固定小数点の実行では計算できません"},
        {{"export", tooLarge, "--fixed", fixedFile}, 1, "重みが大きすぎます"},
        {{"test", tooLarge, raw, "--fixed"}, 1, "重みが大きすぎます"},
        {{"export", infinite, "--fixed", fixedFile}, 1, "固定小数点にできません: 重みが有限の数ではありません"},
        {{"export", notANumber, "--fixed", fixedFile, "--c", c}, 1, "重みが有限の数ではありません"},
        {{"test", notANumber, raw, "--fixed"}, 1, "重みが有限の数ではありません"},
        {{"export", overflowing, "--fixed", fixedFile}, 1, "重みの絶対値の和が float で表せる値を超えます"},
        {{"test", overflowing, raw, "--fixed"}, 1, "重みの絶対値の和が float で表せる値を超えます"},
        {{"export", net, "--c", c, "--name", "9lives"}, 2, "C の識別子ではありません"},
        {{"export", net, "--c", c, "--name", "_x"}, 2, "C の識別子ではありません"},
        {{"export", net, "--c", folder.Path("out.txt")}, 2, "ファイル名は .c で終わる必要があります"},
        {{"export", net, "--c", "-"}, 2, "ヘッダー"},
        {{"export", net}, 2, "書き出すものがありません"},
        {{"export", net, "--fixed"}, 2, "書き出すものがありません"},
    };
    ExpectEach(cases, [&](const Result& r) {
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(QDir(folder.Path(".")).entryList(QDir::Files), inputs);
    });
}

} // namespace
