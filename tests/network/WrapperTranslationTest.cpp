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

#include <memory>
#include <set>
#include <string>

namespace {

using testfiles::Raised;
using testfiles::Replaced;

std::set<std::string> Placeholders(const QString& text)
{
    std::set<std::string> found;
    static const QRegularExpression placeholder(QStringLiteral("%[0-9]+"));
    for (auto it = placeholder.globalMatch(text); it.hasNext();) found.insert(it.next().captured().toStdString());
    return found;
}

void ExpectFinishedWithTheSamePlaceholders(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString context, source;
    int messages = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const auto name = xml.name();
        if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            ++messages;
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            const QString translation = xml.readElementText();
            SCOPED_TRACE((context + QStringLiteral(": ") + source).toStdString());
            EXPECT_TRUE(type.isEmpty()) << type.toStdString();
            EXPECT_FALSE(translation.isEmpty());
            EXPECT_EQ(Placeholders(translation), Placeholders(source)) << translation.toStdString();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_GT(messages, 0);
}

// Both translation files: the wrapper's English and tovrim-cli's Japanese.
TEST(TranslationFiles, EveryTextHasAFinishedTranslationWithTheSamePlaceholders)
{
    for (const char* path : {TOVRIM_EN_TS, TOVRIM_CLI_JA_TS}) {
        SCOPED_TRACE(path);
        ExpectFinishedWithTheSamePlaceholders(QString::fromUtf8(path));
    }
}

// The compiled English translation, installed once for the whole process as tovrim-cli does.
class InEnglish : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static const bool installed = [] {
            auto translator = std::make_unique<QTranslator>();
            if (!translator->load(QStringLiteral(TOVRIM_EN_QM))) return false;
            InstallTranslator(std::move(translator));
            return true;
        }();
        ASSERT_TRUE(installed);
    }

    testfiles::Folder folder;
};

TEST_F(InEnglish, AMissingNetworkFile)
{
    const QString path = folder.Path(QStringLiteral("missing.net"));
    EXPECT_EQ(Raised<Exception>([&] { TBroxFann net(path); }),
              "cannot read the network file: " + path.toStdString() + ": cannot open");
}

TEST_F(InEnglish, AFileNameThatLooksLikeAPlaceholderIsKeptAsItIs)
{
    const QString path = folder.Path(QStringLiteral("%2 and %1.net"));
    EXPECT_EQ(Raised<Exception>([&] { TBroxFann net(path); }),
              "cannot read the network file: " + path.toStdString() + ": cannot open");
}

TEST_F(InEnglish, ADamagedNetworkFileNamesTheLineAndTheField)
{
    const std::string good = testfiles::NetworkText({2, 1}, {0.1f, 0.2f, 0.3f});
    const QString path = folder.Write(QStringLiteral("one layer.net"), Replaced(good, "num_layers=2", "num_layers=1"));
    EXPECT_EQ(Raised<Exception>([&] { TBroxFann net(path); }),
              "cannot read the network file: " + path.toStdString() + ": line 2: num_layers: at least 2 layers are needed");
}

TEST_F(InEnglish, TrainingDataOfTheWrongShapeNamesTheNetworksCount)
{
    const QString path = folder.Write(QStringLiteral("sums.data"), testfiles::RawSumsText());
    EXPECT_EQ(Raised<Exception>([&] { TTrainingDataFile data(path, 3, 1); }),
              "cannot read the training data: " + path.toStdString() +
                  ": line 1: num_input: does not match the network's number of inputs, 3");
}

TEST_F(InEnglish, ATextThatIsNotANumber)
{
    EXPECT_EQ(Raised<EConvertError>([] { StrToFloat(QStringLiteral("12x%1")); }),
              "'12x%1' is not a floating-point number");
}

TEST_F(InEnglish, RangeErrors)
{
    EXPECT_STREQ(ERangeError().what(), "range check error");
    EXPECT_STREQ(ERangeError("index 7").what(), "range check error: index 7");
    EXPECT_STREQ(EIntOverflow("width").what(), "integer overflow: width");
}

TEST_F(InEnglish, CommandsWithoutANetwork)
{
    const TAdditionSession session(1u);
    EXPECT_EQ(Raised<Exception>([&] { session.ErrorText(); }), "there is no network");
}

TEST_F(InEnglish, ANetworkOfTheWrongShapeForTheTask)
{
    const std::uint32_t layers[] = {3, 2};
    const TBroxFann net(layers, 1.0f, 1u);
    EXPECT_EQ(Raised<Exception>([&] { AdditionTask().CheckShape(net, "three.net"); }),
              "three.net: the network's inputs and outputs are 3 and 2 (sums need 2 and 1)");
}

} // namespace
