// The translation files are complete and keep every placeholder; with the English one compiled
// and installed, the wrapper's and the demo's messages come out in English, each value in its place.

#include "AdditionSession.h"
#include "BroxFann.h"
#include "NumberTexts.h"
#include "TestFiles.h"
#include "TrainingDataFile.h"
#include "Translation.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTranslator>
#include <QXmlStreamReader>

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace {

using testfiles::Raised;
using testfiles::Replaced;

// Collects the distinct %N markers of a text as a set, so order and repetition don't count: "%2 of
// %1, %1" gives {"%1", "%2"}. A translation may therefore reorder or repeat its markers, but it
// may not drop one or add a new one.
std::set<std::string> Placeholders(const QString& text)
{
    std::set<std::string> found;
    // The pattern is static, so it is compiled once for every call. It takes all the digits, so
    // "%12" is read as one marker, not as "%1" followed by "2".
    static const QRegularExpression placeholder(QStringLiteral("%[0-9]+"));
    for (auto it = placeholder.globalMatch(text); it.hasNext();) found.insert(it.next().captured().toStdString());
    return found;
}

// Walks a .ts file one token at a time. The context's name and the source text are remembered as
// they go by, so each translation is checked against the source read just before it in the same
// message.
void ExpectFinishedWithTheSamePlaceholders(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString context, source;
    int messages = 0;
    while (!xml.atEnd()) {
        // Only start elements matter; text, end elements and the rest are passed over.
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const auto name = xml.name();
        if (name == QLatin1String("name")) {
            // readElementText consumes the element up to its end tag, so the reader moves on to
            // whatever comes after it.
            context = xml.readElementText();
        } else if (name == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            ++messages;
            // The type attribute must be read before readElementText, because reading the text
            // moves the reader past the start element and its attributes.
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            const QString translation = xml.readElementText();
            // Each failure is labelled "context: source" so the message at fault can be found in
            // the file.
            SCOPED_TRACE((context + QStringLiteral(": ") + source).toStdString());
            // An empty type marks a finished translation; a value such as "unfinished" is reported
            // with its text.
            EXPECT_TRUE(type.isEmpty()) << type.toStdString();
            EXPECT_FALSE(translation.isEmpty());
            // Compares the two sets of markers; a translation that loses %1 or invents %3 fails
            // here.
            EXPECT_EQ(Placeholders(translation), Placeholders(source)) << translation.toStdString();
        }
    }
    // An XML error also ends the loop through atEnd, so it has to be checked here. Otherwise a
    // truncated file would pass with only the messages read before the error.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // Guards against a file with no translations at all passing with nothing checked.
    EXPECT_GT(messages, 0);
}

// Both translation files: the wrapper's English and tovrim-cli's Japanese.
TEST(TranslationFiles, EveryTextHasAFinishedTranslationWithTheSamePlaceholders)
{
    for (const char* path : {TOVRIM_EN_TS, TOVRIM_CLI_JA_TS}) {
        // Each path is traced on its own, so a failure names the file it came from.
        SCOPED_TRACE(path);
        ExpectFinishedWithTheSamePlaceholders(QString::fromUtf8(path));
    }
}

// The compiled English translation, installed once for the whole process as tovrim-cli does.
class InEnglish : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The lambda runs only once per process, so the translator is installed once even if the
        // suite is set up again. A failed load is remembered too, and it fails every later setup
        // in the same way.
        static const bool installed = [] {
            auto translator = std::make_unique<QTranslator>();
            if (!translator->load(QStringLiteral(TOVRIM_EN_QM))) return false;
            // The translator is moved into InstallTranslator, which takes ownership of it from
            // here on.
            InstallTranslator(std::move(translator));
            return true;
        }();
        ASSERT_TRUE(installed);
    }

    // Each test gets its own folder for the files it writes.
    testfiles::Folder folder;
};

// Each message made from its parts, each value in its place: file names as they are (one that
// looks like a placeholder too), lines and fields, counts, numbers.
TEST_F(InEnglish, TheWrappersAndTheDemosMessages)
{
    const QString missing = folder.Path(QStringLiteral("missing.net"));
    // The name contains %2 and %1. This checks that a file name put into a message is not
    // substituted a second time, which would scramble the path in the text.
    const QString placeholder = folder.Path(QStringLiteral("%2 and %1.net"));
    const std::string good = testfiles::NetworkText({2, 1}, {0.1f, 0.2f, 0.3f});
    const QString oneLayer = folder.Write(QStringLiteral("one layer.net"), Replaced(good, "num_layers=2", "num_layers=1"));
    const QString sums = folder.Write(QStringLiteral("sums.data"), testfiles::RawSumsText());
    const TAdditionSession session(1u);
    const std::uint32_t layers[] = {3, 2};
    // Layers {3, 2} give three inputs and two outputs, the shape that the last expected message
    // reports as wrong for sums.
    const TBroxFann threeTwo(layers, 1.0f, 1u);
    // Each message is made by a lambda, so every exception is raised inside the loop under its own
    // trace and not while the table is being built.
    struct Message {
        const char* name;
        std::function<std::string()> made;
        std::string expected;
    };
    const Message messages[] = {
        {"a missing network file", [&] { return Raised<Exception>([&] { TBroxFann net(missing); }); },
         "cannot read the network file: " + missing.toStdString() + ": cannot open: No such file or directory"},
        {"a file name that looks like a placeholder", [&] { return Raised<Exception>([&] { TBroxFann net(placeholder); }); },
         "cannot read the network file: " + placeholder.toStdString() + ": cannot open: No such file or directory"},
        {"a damaged network file", [&] { return Raised<Exception>([&] { TBroxFann net(oneLayer); }); },
         "cannot read the network file: " + oneLayer.toStdString() + ": line 2: num_layers: at least 2 layers are needed"},
        {"training data of the wrong shape", [&] { return Raised<Exception>([&] { TTrainingDataFile data(sums, 3, 1); }); },
         "cannot read the training data: " + sums.toStdString() +
             ": line 1: num_input: does not match the network's number of inputs, 3"},
        {"a text that is not a number", [] { return Raised<EConvertError>([] { StrToFloat(QStringLiteral("12x%1")); }); },
         "'12x%1' is not a floating-point number"},
        {"a range error", [] { return std::string(ERangeError().what()); }, "range check error"},
        {"a range error naming its value", [] { return std::string(ERangeError("index 7").what()); },
         "range check error: index 7"},
        {"an overflow naming its value", [] { return std::string(EIntOverflow("width").what()); }, "integer overflow: width"},
        {"a command without a network", [&] { return Raised<Exception>([&] { session.ErrorText(); }); },
         "there is no network"},
        {"a network of the wrong shape for the task",
         [&] { return Raised<Exception>([&] { AdditionTask().CheckShape(threeTwo, "three.net"); }); },
         "three.net: the network's inputs and outputs are 3 and 2 (sums need 2 and 1)"},
    };
    // Each entry is compared in full, so a value in the wrong place or an untranslated fragment
    // fails with the entry's name.
    for (const Message& m : messages) {
        SCOPED_TRACE(m.name);
        EXPECT_EQ(m.made(), m.expected);
    }
}

} // namespace
