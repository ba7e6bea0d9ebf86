// The confusion matrix's picture: each cell shaded by its share of the row, the right answers'
// cells outlined, at the places ConfusionMatrixCell gives; as SVG, well-formed XML whatever its
// texts hold.

#include "ConfusionMatrix.h"
#include "Pictures.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <vector>

namespace {

TEST(ConfusionMatrix, CellsAreShadedByTheirShareOfTheRowAndTheDiagonalOutlined)
{
    const std::vector<QString> classes = {"cat", "dog", "a bird with a name far too long for its column"};
    // Rows: all right; half right, half answered cat; nothing of class 3.
    const std::vector<std::uint64_t> counts = {4, 0, 0, 3, 3, 0, 0, 0, 0};
    QImage picture(ConfusionMatrixSize, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        PaintConfusionMatrix(painter, classes, counts, "confusion");
    }
    const struct {
        std::size_t desired, answered;
        double share;
        bool outlined;
    } cases[] = {
        {0, 0, 1.0, true}, {0, 1, 0.0, false}, {1, 0, 0.5, false}, {1, 1, 0.5, true}, {2, 2, 0.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.desired << " as " << c.answered);
        const QRect cell = ConfusionMatrixCell(classes.size(), c.desired, c.answered);
        EXPECT_EQ(picture.pixel(cell.topLeft() + QPoint(8, 8)), ConfusionMatrixShade(c.share).rgb());
        EXPECT_EQ(picture.pixelColor(cell.topLeft() + QPoint(3, 3)) == Qt::black, c.outlined);
    }
    EXPECT_NE(ConfusionMatrixShade(1.0), ConfusionMatrixShade(0.5));
    EXPECT_NE(ConfusionMatrixShade(0.5), ConfusionMatrixShade(0.0));
}

// Characters that XML does not allow, in the classes' names and the title: the SVG still parses,
// and says the rest of each text.
TEST(ConfusionMatrix, SvgIsWellFormedWhateverItsTextsHold)
{
    const std::vector<QString> classes = {QString("c\x1B[31mat"), QString("d") + QChar(0) + "og",
                                          QString("e\x07m") + QChar(0xFFFF) + "u"};
    const std::vector<std::uint64_t> counts(9, 1);
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("confusion.svg");
    SavePicture(path, TPictureFormat::Svg, ConfusionMatrixSize, [&](QPainter& painter) {
        PaintConfusionMatrix(painter, classes, counts, QString("title\x01"));
    });
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray svg = file.readAll();
    QXmlStreamReader xml(svg);
    QString texts;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::Characters) texts += xml.text();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    for (const char* said : {"[31mat", "og", "title"}) EXPECT_TRUE(texts.contains(said)) << said;
}

} // namespace

int main(int argc, char** argv)
{
    // Fonts need a Gui application; the tests run on the offscreen platform.
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
