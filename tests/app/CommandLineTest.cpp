// Tovrim's --help and --version: the real program, run where no display exists, as the build
// runs it for the man page.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

namespace {

struct Case {
    const char* name;
    QStringList arguments;
    QString startOfOutput;
    QString alsoInOutput;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class CommandLine : public testing::TestWithParam<Case> {};

// The X11 platform with no display, or with one that no server answers.
QProcessEnvironment WithoutDisplay(const QString& display = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    if (!display.isEmpty()) environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return environment;
}

TEST_P(CommandLine, AnswersWithoutADisplayAndExits)
{
    // Without a display, creating the window's application would fail.
    QProcess process;
    process.setProcessEnvironment(WithoutDisplay());
    process.start(QStringLiteral(TOVRIM_PROGRAM), GetParam().arguments);
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(out.startsWith(GetParam().startOfOutput)) << out.toStdString();
    EXPECT_TRUE(out.contains(GetParam().alsoInOutput)) << out.toStdString();
}

const QString version = QStringLiteral("Tovrim " TOVRIM_VERSION "\n");
const QString usage = QStringLiteral("Usage: Tovrim [options]\n");

INSTANTIATE_TEST_SUITE_P(Options, CommandLine,
                         testing::Values(Case{"Version", {"--version"}, version, version},
                                         Case{"ShortVersion", {"-v"}, version, version},
                                         Case{"Help", {"--help"}, usage, "-v, --version"},
                                         // Qt's own options do not hide ours.
                                         Case{"HelpAfterQtOptions", {"-platform", "offscreen", "-h"}, usage, "-h, --help"}),
                         [](const testing::TestParamInfo<Case>& param) { return param.param.name; });

// The window with no display to show it on says so in one line and fails, rather than aborting
// with Qt's advice to reinstall.
TEST(CommandLine, WithoutADisplayTheWindowSaysSoInOneLine)
{
    struct Start {
        QString display;
        QString said;
    };
    for (const Start& c : {Start{{}, "Tovrim: cannot show the window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)\n"},
                           Start{":77", "Tovrim: cannot show the window: could not connect to display :77\n"}}) {
        QProcess process;
        process.setProcessEnvironment(WithoutDisplay(c.display));
        process.start(QStringLiteral(TOVRIM_PROGRAM), QStringList{});
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 1);
        EXPECT_EQ(QString::fromUtf8(process.readAllStandardError()), c.said);
        EXPECT_EQ(process.readAllStandardOutput(), QByteArray());
    }
}

} // namespace
