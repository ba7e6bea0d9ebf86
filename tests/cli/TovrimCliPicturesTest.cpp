// tovrim-cli and tovrim-cli-pictures: the same commands, the hand-over from one to the other as
// installed, and what the pictures program takes from a caller.

#include "CliRunner.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QRegularExpression>

namespace {

const QString Pictures = QStringLiteral(TOVRIM_PICTURES_PATH);
const QString Trained = QStringLiteral(TOVRIM_CLI_NETWORK);

// The subcommands that the program's help lists.
QStringList Subcommands()
{
    const Result help = Cli({"--help"}, {}, {"LANGUAGE=en"});
    const QString text = QString::fromUtf8(help.out);
    QStringList names;
    const QRegularExpression row(QStringLiteral("^  ([a-z-]+) "), QRegularExpression::MultilineOption);
    for (auto match = row.globalMatch(text.mid(text.indexOf(QLatin1String("Subcommands:")))); match.hasNext();)
        names << match.next().captured(1);
    return names;
}

// Both programs are built from one set of commands: every help page, the version and the
// refusals of wrong usage are the same bytes in both, in both languages.
TEST(TovrimCliPictures, BothProgramsDescribeTheSameCommands)
{
    const QStringList commands = Subcommands();
    ASSERT_GE(commands.size(), 13) << commands.join(' ').toStdString();
    QList<QStringList> runs{{"--help"}, {"--version"}, {"no-such-command"}, {"train", "--no-such-option"}};
    for (const QString& command : commands) runs.append({command, "--help"});
    for (const char* language : {"LANGUAGE=en", "LANGUAGE=ja"})
        for (const QStringList& arguments : runs) {
            SCOPED_TRACE((QString::fromLatin1(language) + " " + arguments.join(' ')).toStdString());
            const Result cli = Cli(arguments, {}, {language});
            const Result pictures = RunProgram(Pictures, arguments, {}, {language});
            EXPECT_EQ(cli.code, pictures.code);
            EXPECT_EQ(cli.out, pictures.out);
            EXPECT_EQ(cli.err, pictures.err);
            EXPECT_FALSE(cli.out.isEmpty() && cli.err.isEmpty());
        }
}

// tovrim-cli installed in bin/ hands a painting command to tovrim-cli-pictures in
// libexec/tovrim; without it the command fails before any work, naming the program it looked
// for; a pictures program that leads back to tovrim-cli is refused, not started for ever.
TEST(TovrimCliPictures, InstalledPaintingCommandsAreHandedOver)
{
    const testfiles::Folder folder;
    const TInstalledCli installed = InstallCli(folder.Path("prefix"));
    ASSERT_FALSE(installed.cli.isEmpty());
    const QString cli = installed.cli, pictures = installed.programs + "/tovrim-cli-pictures";
    const QString png = folder.Path("diagram.png"), net = folder.Path("copy.net");
    const QStringList draw{"draw", Trained, png}, create{"create", "2", "1", "--seed", "1", "-o", net};
    const QString cannotStart = "tovrim-cli: cannot start the program that draws pictures: " + pictures + ": ";

    // bin/ alone: what paints nothing works, what paints fails before any work.
    EXPECT_EQ(RunProgram(cli, create, {}, {"LANGUAGE=en"}).code, 0);
    EXPECT_TRUE(QFile::exists(net));
    Result r = RunProgram(cli, draw, {}, {"LANGUAGE=en"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, cannotStart + "No such file or directory\n");
    EXPECT_FALSE(QFile::exists(png));

    // A "pictures program" that is tovrim-cli itself.
    ASSERT_TRUE(QFile::link(cli, pictures));
    r = RunProgram(cli, draw, {}, {"LANGUAGE=en"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, cannotStart + "it is tovrim-cli again, which draws none\n");
    EXPECT_FALSE(QFile::exists(png));
    ASSERT_TRUE(QFile::remove(pictures));
    // Beside tovrim-cli: a link back to it, then a file that is there but cannot be started.
    const QString beside = QFileInfo(cli).absolutePath() + "/tovrim-cli-pictures";
    const QString cannotStartBeside = "tovrim-cli: cannot start the program that draws pictures: " + beside + ": ";
    ASSERT_TRUE(QFile::link(cli, beside));
    r = RunProgram(cli, draw, {}, {"LANGUAGE=en"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, cannotStartBeside + "it is tovrim-cli again, which draws none\n");
    ASSERT_TRUE(QFile::remove(beside));
    ASSERT_TRUE(QFile::copy(Pictures, beside));
    ASSERT_TRUE(QFile::setPermissions(beside, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    r = RunProgram(cli, draw, {}, {"LANGUAGE=en"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, cannotStartBeside + "Permission denied\n");
    EXPECT_FALSE(QFile::exists(png));
    ASSERT_TRUE(QFile::remove(beside));

    // The installed layout.
    ASSERT_TRUE(QFile::copy(Pictures, pictures));
    r = RunProgram(cli, draw, {}, {"LANGUAGE=en"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_FALSE(QImage(png).isNull());
    // The same picture as the pictures program draws when started itself.
    const QString direct = folder.Path("direct.png");
    ASSERT_EQ(RunProgram(Pictures, {"draw", Trained, direct}).code, 0);
    EXPECT_EQ(Contents(png), Contents(direct));
}

// Without XDG_RUNTIME_DIR, Qt would make a runtime folder of its own in the temporary folder
// and leave it there: the pictures' commands leave the temporary folder as they found it.
TEST(TovrimCliPictures, PicturesLeaveNoRuntimeFolder)
{
    const testfiles::Folder folder;
    const QString temporary = folder.Path("tmp");
    ASSERT_TRUE(QDir().mkpath(temporary));
    const QStringList environment{"XDG_RUNTIME_DIR", "TMPDIR=" + temporary};
    const QStringList runs[] = {{"draw", Trained, folder.Path("diagram.png")},
                                {"train", "--epochs", "20", "--curve", folder.Path("curve.png")}};
    for (const QStringList& arguments : runs) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const Result r = Cli(arguments, {}, environment);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(QDir(temporary).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{});
    }
    EXPECT_FALSE(QImage(folder.Path("diagram.png")).isNull());
    EXPECT_FALSE(QImage(folder.Path("curve.png")).isNull());
}

// tovrim-cli-pictures finishes the commands of its own version's tovrim-cli only; started
// directly, with no caller, it runs every command itself.
TEST(TovrimCliPictures, ThePicturesProgramRefusesACallerOfAnotherVersion)
{
    const testfiles::Folder folder;
    const QString png = folder.Path("diagram.png");
    struct TCase {
        QStringList environment;
        QStringList arguments;
        int code;
        QString err;
    };
    const QString refused = "tovrim-cli: tovrim-cli 0.9 handed the command over to tovrim-cli-pictures " TOVRIM_VERSION
                            ", which draws pictures only for its own version: install both of one version\n";
    const TCase cases[] = {
        {{"TOVRIM_CLI_HANDOVER=0.9"}, {"draw", Trained, png}, 1, refused},
        {{"TOVRIM_CLI_HANDOVER=0.9"}, {"info", Trained}, 1, refused},
        {{"TOVRIM_CLI_HANDOVER=" TOVRIM_VERSION}, {"draw", Trained, png}, 0, ""},
        {{"TOVRIM_CLI_HANDOVER"}, {"draw", Trained, png}, 0, ""},
        {{"TOVRIM_CLI_HANDOVER"}, {"info", Trained}, 0, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE((c.environment.join(' ') + " " + c.arguments.join(' ')).toStdString());
        QFile::remove(png);
        const Result r = RunProgram(Pictures, c.arguments, {}, c.environment + QStringList{"LANGUAGE=en"});
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(QFile::exists(png), c.code == 0 && c.arguments.front() == "draw");
    }
}

} // namespace
