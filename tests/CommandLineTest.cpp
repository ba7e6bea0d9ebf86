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

TEST_P(CommandLine, AnswersWithoutADisplayAndExits)
{
    // With the X11 platform and no display, creating the window's application would abort.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess process;
    process.setProcessEnvironment(environment);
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

} // namespace
