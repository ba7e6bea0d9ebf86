// The network diagram, from networks whose weights the test fixes.

#include "BroxFann.h"
#include "NetworkWeights.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QStringList>
#include <QtGlobal>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

const QColor White(255, 255, 255), Black(0, 0, 0), Red(255, 0, 0), Blue(0, 0, 255),
    Orange(255, 153, 0);

QColor At(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

// A 1-1 network: input 0 at (50, 50), its bias 1 at (150, 50), output 2 at (50, 150).
// The input's line runs straight down x = 50; the bias line is drawn last.
TBroxFann OneToOne(const testfiles::Folder& folder, float weight, float biasWeight = 0.5f)
{
    return TBroxFann(folder.Write("net", testfiles::NetworkText({1, 1}, {weight, biasWeight})));
}

TEST(NeuronBmp, DemoNetworkLaysOutOnASixByFourGrid)
{
    const std::uint32_t sizes[] = {2, 5, 2, 1};
    const TBroxFann net(sizes, 1.0f, 5);
    QImage bmp(17, 3, QImage::Format_ARGB32);
    bmp.fill(Qt::green);
    net.CreateNeuronBmp(bmp);

    ASSERT_EQ(bmp.size(), QSize(600, 400));
    EXPECT_EQ(At(bmp, 599, 0), White);
    EXPECT_EQ(At(bmp, 599, 399), White);
    EXPECT_EQ(At(bmp, 5, 395), White);
    struct Circle {
        int x, y;
        QColor colour;
    };
    const Circle circles[] = {{50, 50, Blue},   {150, 50, Blue},   {250, 50, Orange},  {50, 150, Blue},
                              {150, 150, Blue}, {250, 150, Blue},  {350, 150, Blue},   {450, 150, Blue},
                              {550, 150, Orange}, {50, 250, Blue}, {150, 250, Blue},   {250, 250, Orange},
                              {50, 350, Blue}};
    for (const Circle& c : circles) {
        EXPECT_EQ(At(bmp, c.x, c.y), c.colour) << c.x << "," << c.y;
        EXPECT_EQ(At(bmp, c.x + 10, c.y), c.colour) << c.x << "," << c.y;
    }
    // Untrained weights lie in -0.5..0.5: every line is red, e.g. neuron 2 to neuron 7.
    EXPECT_EQ(At(bmp, 350, 100), Red);

    // Nothing changed in between: the same picture again.
    QImage again;
    net.CreateNeuronBmp(again);
    EXPECT_EQ(again, bmp);
}

// Colour and width of a line follow the weight's integer part.
TEST(NeuronBmp, WeightGivesColourAndWidth)
{
    struct Case {
        float weight;
        QColor colour;
        int width;
    };
    const Case cases[] = {{3.999f, Black, 3}, {2.7f, Black, 2},  {1.0f, Black, 1},   {0.99f, Red, 1},
                          {0.0f, Red, 1},     {-0.5f, Red, 1},   {-1.0f, Red, 1},    {-2.5f, Red, 2},
                          {60.9f, Black, 60}, {-90.5f, Red, 90}};
    const testfiles::Folder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "weight " << c.weight);
        QImage bmp;
        OneToOne(folder, c.weight).CreateNeuronBmp(bmp);
        EXPECT_EQ(bmp.size(), QSize(200, 200));
        if (bmp.size() != QSize(200, 200)) continue;
        // Left of x = 100, where the bias line crosses this row.
        int width = 0;
        for (int x = 0; x < 98; ++x) {
            const QColor pixel = At(bmp, x, 100);
            if (pixel != White) {
                EXPECT_EQ(pixel, c.colour);
                ++width;
            }
        }
        EXPECT_EQ(width, c.width);
    }
}

// The pen keeps the last line's width for the circles' outlines.
TEST(NeuronBmp, CirclesTakeTheLastLinesWidth)
{
    const testfiles::Folder folder;
    QImage thin, thick;
    OneToOne(folder, 0.1f, 0.5f).CreateNeuronBmp(thin);
    OneToOne(folder, 0.1f, 4.2f).CreateNeuronBmp(thick);
    // Just above the input's circle: only a wide outline reaches it.
    EXPECT_EQ(At(thin, 50, 36), White);
    EXPECT_EQ(At(thick, 50, 36), Blue);
    EXPECT_EQ(At(thick, 150, 36), Orange);
}

// Collects what Qt reports (its warnings among them) while it lives, instead of printing it.
class TQtMessages {
public:
    TQtMessages() : FPrevious(qInstallMessageHandler(&Collect)) { Collected().clear(); }
    ~TQtMessages() { qInstallMessageHandler(FPrevious); }
    TQtMessages(const TQtMessages&) = delete;
    TQtMessages& operator=(const TQtMessages&) = delete;

    const QStringList& Messages() const { return Collected(); }

private:
    static QStringList& Collected()
    {
        static QStringList messages;
        return messages;
    }
    static void Collect(QtMsgType, const QMessageLogContext&, const QString& message) { Collected().append(message); }

    QtMessageHandler FPrevious;
};

// A weight past the widest pen Qt draws (32767 pixels) gives a line that covers the whole picture,
// in its colour; as the last connection's, it gives outlines that cover it too, so the last
// circle's colour is everywhere. Qt has nothing to warn about.
TEST(NeuronBmp, WeightsPastQtsWidestPenCoverThePicture)
{
    struct Case {
        float weight, biasWeight;
        QColor corners;  // of the picture, far from every other line and circle
        bool everywhere;
    };
    const Case cases[] = {{1e5f, 0.5f, Black, false},
                          {-1e5f, 0.5f, Red, false},
                          {32767.5f, 0.5f, Black, false},
                          {0.5f, 1e5f, Blue, true},
                          {0.5f, -1e5f, Blue, true}};
    const testfiles::Folder folder;
    const TQtMessages qt;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.weight << ", " << c.biasWeight);
        QImage bmp;
        OneToOne(folder, c.weight, c.biasWeight).CreateNeuronBmp(bmp);
        ASSERT_EQ(bmp.size(), QSize(200, 200));
        for (const QPoint corner : {QPoint(0, 0), QPoint(199, 0), QPoint(0, 199), QPoint(199, 199)})
            EXPECT_EQ(bmp.pixelColor(corner), c.corners) << corner.x() << "," << corner.y();
        if (c.everywhere) {
            int others = 0;
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 200; ++x) others += At(bmp, x, y) != c.corners;
            EXPECT_EQ(others, 0);
        } else {
            // The circles and the thin bias line are drawn on top.
            EXPECT_EQ(At(bmp, 50, 50), Blue);
            EXPECT_EQ(At(bmp, 150, 50), Orange);
            EXPECT_EQ(At(bmp, 100, 100), Red);
        }
    }
    EXPECT_EQ(qt.Messages(), QStringList());
}

// An outline wider than its circle covers the whole disc that reaches half its width beyond the
// circle's edge: a last weight of 100 makes each circle a disc of radius 62.
TEST(NeuronBmp, OutlinesWiderThanTheirCircleAreDiscs)
{
    const testfiles::Folder folder;
    QImage bmp;
    OneToOne(folder, 0.1f, 100.5f).CreateNeuronBmp(bmp);
    ASSERT_EQ(bmp.size(), QSize(200, 200));
    // The output neuron's disc, drawn last, around (50, 150).
    int inside = 0, blue = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            const double distance = std::hypot(x + 0.5 - 50, y + 0.5 - 150);
            if (distance < 61) {
                ++inside;
                blue += At(bmp, x, y) == Blue;
            }
        }
    EXPECT_GT(inside, 8000);
    EXPECT_EQ(blue, inside);
    EXPECT_EQ(At(bmp, 150, 100), Orange);  // the bias neuron's disc, beyond it
    EXPECT_EQ(At(bmp, 100, 100), Black);   // the bias line, beyond every disc
}

// The unbroken run of colour through centre along step (a row or a column): its first and last
// pixel, in the coordinate that step moves.
std::pair<int, int> Extent(const QImage& image, QPoint centre, QPoint step)
{
    const QColor colour = image.pixelColor(centre);
    const int along = step.x() != 0 ? centre.x() : centre.y();
    int before = 0, after = 0;
    while (image.valid(centre - (before + 1) * step) && image.pixelColor(centre - (before + 1) * step) == colour)
        ++before;
    while (image.valid(centre + (after + 1) * step) && image.pixelColor(centre + (after + 1) * step) == colour)
        ++after;
    return {along - before, along + after};
}

// With a 1-pixel pen, a circle spans the 25 pixels from cx - 12 to cx + 12 across and down: the
// ellipse inscribed in that square, outlined on its edge.
TEST(NeuronBmp, CirclesAreInscribedInTheirSquares)
{
    const testfiles::Folder folder;
    QImage bmp;
    OneToOne(folder, 0.1f, 0.5f).CreateNeuronBmp(bmp);
    struct Circle {
        int x, y;
        QColor colour;
    };
    const Circle circles[] = {{50, 50, Blue}, {150, 50, Orange}, {50, 150, Blue}};
    for (const Circle& c : circles) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        ASSERT_EQ(At(bmp, c.x, c.y), c.colour);
        EXPECT_EQ(Extent(bmp, {c.x, c.y}, {1, 0}), std::make_pair(c.x - 12, c.x + 12));
        EXPECT_EQ(Extent(bmp, {c.x, c.y}, {0, 1}), std::make_pair(c.y - 12, c.y + 12));
    }
}

// A picture past 16000 pixels a side or 32 megapixels in all is refused, naming its size, before
// the bitmap is touched; one just within the bound is drawn. The networks are sparse, so they
// cost little to make.
TEST(NeuronBmp, DiagramsPastTheBoundAreRefused)
{
    struct Case {
        std::vector<std::uint32_t> sizes;
        int width, height;
        bool drawn;
    };
    const Case cases[] = {
        {{159, 1}, 16000, 200, true},  // 159 neurons and a bias: 160 columns
        {{160, 1}, 16100, 200, false},
        {std::vector<std::uint32_t>(160, 1), 200, 16000, true},
        {std::vector<std::uint32_t>(161, 1), 200, 16100, false},
        {std::vector<std::uint32_t>(20, 159), 16000, 2000, true},  // 32000000 pixels
        {std::vector<std::uint32_t>(21, 159), 16000, 2100, false},
        {std::vector<std::uint32_t>(100, 1000), 100100, 10000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const TBroxFann net(c.sizes, 0.0f, 1);
        QImage bmp(7, 7, QImage::Format_RGB32);
        bmp.fill(Qt::green);
        const QImage before = bmp;
        if (c.drawn) {
            EXPECT_NO_THROW(net.CreateNeuronBmp(bmp));
            EXPECT_EQ(bmp.size(), QSize(c.width, c.height));
            EXPECT_EQ(At(bmp, c.width - 1, c.height - 1), White);
        } else {
            const std::string message = testfiles::Raised<Exception>([&] { net.CreateNeuronBmp(bmp); });
            EXPECT_EQ(message, "図が大きすぎます: " + std::to_string(c.width) + " × " + std::to_string(c.height) +
                                   " ピクセル（上限 各辺 16000 ピクセル、計 32000000 ピクセル）");
            EXPECT_EQ(bmp, before);
        }
    }
}

// A network whose training diverged: one linear step on a huge or undefined input leaves its
// weight infinite or NaN.
void Diverge(TBroxFann& net, float input)
{
    net.SetActivationFunctionOutput(TFann_activationfunc_enum::FANN_LINEAR);
    net.SetLearningRate(0.7f);
    const float in[] = {input}, out[] = {0.0f};
    net.Train(in, out);
}

TEST(NeuronBmp, UndrawableNetworksRaise)
{
    const testfiles::Folder folder;
    const float diverged[] = {std::numeric_limits<float>::quiet_NaN(), 3e38f};
    for (const float input : diverged) {
        TBroxFann net = OneToOne(folder, 0.1f);
        Diverge(net, input);
        const float weight = Weights(net).front();
        EXPECT_FALSE(std::isfinite(weight)) << weight;
        QImage bmp;
        EXPECT_THROW(net.CreateNeuronBmp(bmp), ERangeError) << weight;
    }
    // A weight whose integer part does not fit 32 bits: the error names its connection, in the
    // library's numbering, and its value. Connection 0 runs from neuron 0 to 2, connection 1
    // (the bias's) from 1 to 2.
    struct Case {
        float weight, biasWeight;
        bool overflow;
        std::string message;
    };
    constexpr float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {3e9f, 0.5f, false, "範囲チェックエラー: 結合 0（ニューロン 0 → 2）の重み 3e+09"},
        {0.5f, -2147483904.0f, false, "範囲チェックエラー: 結合 1（ニューロン 1 → 2）の重み -2147483904"},
        {-2147483648.0f, 0.5f, true, "整数のオーバーフロー: 結合 0（ニューロン 0 → 2）の重み -2147483648"},
        {std::numeric_limits<float>::quiet_NaN(), 0.5f, false, "範囲チェックエラー: 結合 0（ニューロン 0 → 2）の重み nan"},
        {0.5f, inf, false, "範囲チェックエラー: 結合 1（ニューロン 1 → 2）の重み inf"},
        {-inf, 0.5f, false, "範囲チェックエラー: 結合 0（ニューロン 0 → 2）の重み -inf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const TBroxFann net = OneToOne(folder, c.weight, c.biasWeight);
        QImage bmp;
        try {
            net.CreateNeuronBmp(bmp);
            ADD_FAILURE() << "drawn";
        } catch (const EIntOverflow& e) {
            EXPECT_TRUE(c.overflow);
            EXPECT_EQ(e.what(), c.message);
        } catch (const ERangeError& e) {
            EXPECT_FALSE(c.overflow);
            EXPECT_EQ(e.what(), c.message);
        }
    }

    // A network without connections fails before the bitmap is touched.
    std::string text = testfiles::NetworkText({1, 1}, {0.5f, 0.5f});
    text.replace(text.find("(2, 3, 0.5)"), 11, "(0, 3, 0.5)");
    text.erase(text.find("connections (") + 42);
    text += "\n";
    const TBroxFann empty(folder.Write("empty", text));
    ASSERT_EQ(empty.GetTotalConnections(), 0u);
    QImage bmp(7, 7, QImage::Format_RGB32);
    bmp.fill(Qt::green);
    const QImage before = bmp;
    EXPECT_THROW(empty.CreateNeuronBmp(bmp), ERangeError);
    EXPECT_EQ(bmp, before);
}

} // namespace
