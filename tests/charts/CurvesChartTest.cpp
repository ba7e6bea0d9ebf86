// The chart of several learning curves: its error axis clipped to the useful range, and the
// network diagram's legend, which only a diagram wide enough gets.

#include "BroxFann.h"
#include "CurveChart.h"
#include "DiagramLegend.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <cmath>
#include <limits>
#include <vector>

namespace {

TNamedCurve Curve(const std::vector<float>& errors, std::optional<float> test = std::nullopt)
{
    TNamedCurve curve;
    for (std::size_t i = 0; i < errors.size(); ++i)
        curve.points.push_back({static_cast<std::int64_t>(10 * i), errors[i], std::nullopt, std::nullopt, false});
    if (test) curve.test = TCurveMark{static_cast<std::int64_t>(10 * (errors.size() - 1)), *test};
    return curve;
}

// From the decade above the highest start or end down to the decade below the lowest end (or
// mark), six decades at most; what is no error on a log axis is passed over.
TEST(CurvesChart, ErrorAxisRunsFromTheHighestStartOrEndToTheLowestEndSixDecadesAtMost)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* what;
        std::vector<TNamedCurve> curves;
        double low, high;
    } cases[] = {
        {"two curves", {Curve({0.3f, 0.01f, 1e-3f}), Curve({0.2f, 5e-5f})}, 1e-5, 1},
        {"one curve far below the others is cut", {Curve({0.25f, 1e-17f}), Curve({0.2f, 1e-3f})}, 1e-6, 1},
        {"a test error below every end", {Curve({0.04f, 2e-3f}, 2e-4f)}, 1e-4, 0.1},
        {"a test error above every start", {Curve({0.04f, 2e-3f}, 3.0f)}, 1e-3, 10},
        {"a curve that ends above its start", {Curve({2e-3f, 0.5f}), Curve({0.02f, 1e-3f})}, 1e-3, 1},
        {"one decade at least", {Curve({0.5f, 0.4f})}, 0.1, 1},
        {"a rise in between counts not", {Curve({0.02f, 40.0f, 1e-3f})}, 1e-3, 0.1},
        {"not-a-number, infinite and zero passed over", {Curve({0.3f, nan, 0.0f}), Curve({inf, 0.05f, 2e-3f})}, 1e-3, 1},
        {"no error at all", {Curve({0.0f, nan})}, 1e-4, 1},
        {"no curve", {}, 1e-4, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [low, high] = CurvesErrorRange(c.curves);
        EXPECT_DOUBLE_EQ(low, c.low);
        EXPECT_DOUBLE_EQ(high, c.high);
    }
}

// The diagram of a network: one wide enough gets the legend below it, its samples in the
// diagram's own colours; the window's 600 x 400 picture and smaller ones stay as they are.
TEST(DiagramLegend, OnlyAWideDiagramGetsALegendInItsColours)
{
    const struct {
        std::vector<std::uint32_t> layers;
        bool legend;
    } cases[] = {{{2, 5, 2, 1}, false}, {{2, 1}, false}, {{2, 7, 1}, false}, {{2, 8, 1}, true}, {{30, 10, 2}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.layers.size() << " layers, the second " << c.layers[1]);
        const TBroxFann net(c.layers, 1.0f, 3);
        QImage diagram;
        net.CreateNeuronBmp(diagram);
        const QImage drawn = DiagramWithLegend(diagram);
        if (!c.legend) {
            EXPECT_EQ(drawn, diagram);
            continue;
        }
        ASSERT_EQ(drawn.size(), diagram.size() + QSize(0, DiagramLegendHeight));
        EXPECT_EQ(drawn.copy(QRect(QPoint(), diagram.size())), diagram);
        const TDiagramLegendSamples at = DiagramLegendSamples(diagram.height());
        // Where the diagram has a line of a weight below 1 and its circles: the same colours.
        EXPECT_EQ(drawn.pixelColor(at.strongLine), QColor(0, 0, 0));
        EXPECT_EQ(drawn.pixelColor(at.wideLine + QPoint(0, 2)), QColor(0, 0, 0));
        EXPECT_EQ(drawn.pixelColor(at.otherLine), diagram.pixelColor(150, 100));
        EXPECT_EQ(drawn.pixelColor(at.neuron), diagram.pixelColor(50, 50));
        const int bias = static_cast<int>(c.layers[0]) * 100 + 50;
        EXPECT_EQ(drawn.pixelColor(at.bias), diagram.pixelColor(bias, 50));
        // The words: dark pixels right of the samples.
        int dark = 0;
        for (int x = at.strongLine.x() + 30; x < at.neuron.x() - 20; ++x)
            for (int y = at.strongLine.y() - 8; y <= at.strongLine.y() + 8; ++y)
                dark += qGray(drawn.pixel(x, y)) < 128;
        EXPECT_GT(dark, 20);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Fonts and charts need a Gui application; the tests run on the offscreen platform.
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
