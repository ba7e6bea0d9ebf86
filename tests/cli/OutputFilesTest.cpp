// tovrim-cli's output files: a Commit that fails half way puts back what it had replaced; an
// output that is one of the command's inputs is refused, whichever was named first.

#include "Errors.h"
#include "OutputFiles.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include <QDir>
#include <QFile>

#include <filesystem>

namespace {

// ASSERT_TRUE in a void helper returns only from the helper, so a failed open skips the write but
// the calling test goes on and reports the failure.
void WriteText(const QString& path, const char* text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

TEST(OutputFiles, AFailedCommitPutsBackWhatItReplaced)
{
    const testfiles::Folder folder;
    // Only first exists beforehand, with "old first"; second and third are new, so Commit must
    // create them rather than replace them.
    const QString first = folder.Write("first", "old first"), second = folder.Path("second"),
                  third = folder.Path("third");
    TOutputFiles files;
    const auto a = files.Add(first.toStdString());
    const auto b = files.Add(second.toStdString());
    const auto c = files.Add(third.toStdString());
    files.Write(a, [](const QString& path) { WriteText(path, "new first"); });
    files.Write(b, [](const QString& path) { WriteText(path, "new second"); });
    files.Write(c, [](const QString& path) { WriteText(path, "new third"); });
    // The last output's temporary file disappears after it was written: its rename fails after
    // the first two targets were replaced.
    for (const QString& name : QDir(folder.Path(".")).entryList({"third.*"}, QDir::Files))
        ASSERT_TRUE(QFile::remove(folder.Path(name)));

    // After the failed rename, first is back to its old text, second, which had not existed, is
    // removed again, and no temporary or backup file is left in the folder.
    EXPECT_THROW(files.Commit(), Exception);
    QFile kept(first);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old first");
    EXPECT_FALSE(QFile::exists(second));
    EXPECT_EQ(QDir(folder.Path(".")).entryList(QDir::Files), QStringList{"first"});
}

TEST(OutputFiles, AnOutputMustBeWrittenBeforeTheCommit)
{
    const testfiles::Folder folder;
    TOutputFiles files;
    files.Add(folder.Path("x").toStdString());
    // An output that was added but never passed to Write makes Commit throw.
    EXPECT_THROW(files.Commit(), Exception);
}

TEST(OutputFiles, AnOutputThatIsAnInputIsRefused)
{
    const testfiles::Folder folder;
    const std::string table = folder.Write("t.csv", "a,b\n1,2\n").toStdString();
    const std::string link = folder.Path("link.csv").toStdString();
    // The link names t.csv by another path, so these cases show that an input and an output are
    // matched as the same file even when their paths differ.
    std::filesystem::create_symlink(table, link);
    const std::string other = folder.Path("other.data").toStdString();
    const struct {
        std::string input, output;
        bool inputFirst, refused;
    } cases[] = {
        {table, table, true, true},
        {table, table, false, true},
        {table, link, true, true},
        {link, table, false, true},
        {table, other, true, false},
        {"-", other, true, false},
        {folder.Path("missing.csv").toStdString(), other, true, false},
    };
    // "-" and a file that does not exist are not matched against the output, so those two cases
    // pass.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input + " read, " + c.output + " written, input first: " + std::to_string(c.inputFirst));
        // A fresh TOutputFiles per case keeps one case's registered paths out of the next.
        TOutputFiles files;
        // Calls AddInput before or after Add, as inputFirst says, so each refusal is tried in both
        // orders.
        const auto both = [&] {
            if (c.inputFirst) files.AddInput(c.input);
            files.Add(c.output);
            if (!c.inputFirst) files.AddInput(c.input);
        };
        // A refusal is a CLI::ValidationError, not the Exception that Commit throws.
        if (c.refused)
            EXPECT_THROW(both(), CLI::ValidationError);
        else
            EXPECT_NO_THROW(both());
    }
}

} // namespace
