// The network diagram: neurons on a grid of square cells, one row per layer, connections as
// straight lines between cell centres, drawn before the circles so that these cover the ends.

#include "BroxFann.h"
#include "Checked.h"
#include "Translation.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QRectF>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

// The side of one grid cell in pixels; a cell's centre lies half of it from the cell's corner.
constexpr std::int32_t CellSide = 100;

// Colours as the diagram defines them (red, green, blue).
const QColor Background(255, 255, 255);
const QColor StrongLine(0, 0, 0);      // truncated weight above 0
const QColor OtherLine(255, 0, 0);     // every other connection
const QColor RegularNeuron(0, 0, 255);
const QColor BiasNeuron(255, 153, 0);

struct TNeuron {
    std::int32_t x;  // column, 0 at the left
    std::int32_t y;  // row: the layer, input layer at the top
    bool isBias;
};

// Refuses a picture larger than the diagram's bound, before anything is allocated for it.
void CheckDiagramSize(std::int64_t width, std::int64_t height)
{
    if (width <= TBroxFann::MaxDiagramSide && height <= TBroxFann::MaxDiagramSide &&
        width * height <= TBroxFann::MaxDiagramPixels)
        return;
    throw Exception(Tr("NeuronBmp", "図が大きすぎます: %1 × %2 ピクセル（上限 各辺 %3 ピクセル、計 %4 ピクセル）")
                        .arg(QString::number(width), QString::number(height),
                             QString::number(TBroxFann::MaxDiagramSide), QString::number(TBroxFann::MaxDiagramPixels)));
}

// A line at least twice as wide as the picture's diagonal, with round ends, covers every pixel
// of the picture wherever it runs in it, and so does an outline that wide around a circle in
// it. Qt refuses pens of 32768 pixels and more (it warns and keeps the previous width), so a
// wider line is drawn this wide: the same pixels. Two pixels more for the aliased edge.
std::int32_t CoveringWidth(int width, int height)
{
    const double diagonal = std::hypot(static_cast<double>(width), static_cast<double>(height));
    return static_cast<std::int32_t>(std::ceil(2 * diagonal)) + 2;
}

// The bound keeps that width within Qt's. The longest diagonal within it is that of the widest
// picture of the most pixels, MaxDiagramSide by MaxDiagramPixels / MaxDiagramSide.
constexpr std::int64_t LongestSide = TBroxFann::MaxDiagramSide;
constexpr std::int64_t ShortestSide = TBroxFann::MaxDiagramPixels / TBroxFann::MaxDiagramSide;
static_assert(ShortestSide <= LongestSide &&
                  4 * (LongestSide * LongestSide + ShortestSide * ShortestSide) < (32767 - 3) * (32767 - 3),
              "every covering width is a pen width that Qt draws");

// Names a connection whose weight cannot be drawn, in the library's numbering.
std::string ConnectionText(std::size_t index, const TFann_Connection& c)
{
    char weight[32];
    const auto end = std::to_chars(weight, weight + sizeof weight, c.weight).ptr;
    return Tr("NeuronBmp", "結合 %1（ニューロン %2 → %3）の重み %4")
        .arg(QString::number(index), QString::number(c.from_neuron), QString::number(c.to_neuron),
             QString::fromLatin1(weight, static_cast<qsizetype>(end - weight)))
        .toStdString();
}

// The integer part of a connection's weight, which must fit 32 bits: its sign gives the line's
// colour, its magnitude the line's width.
std::int32_t TruncatedWeight(std::size_t index, const TFann_Connection& c)
{
    try {
        return checked::Trunc(c.weight);
    } catch (const ERangeError&) {
        throw ERangeError(ConnectionText(index, c));
    }
}

// That magnitude; the integer part -2^31 has none in 32 bits.
std::int32_t PenWidth(std::size_t index, const TFann_Connection& c, std::int32_t truncated)
{
    try {
        return checked::Abs(truncated);
    } catch (const EIntOverflow&) {
        throw EIntOverflow(ConnectionText(index, c));
    }
}

// The pixel of a cell's centre along one axis.
std::int32_t Centre(std::int32_t cell)
{
    return checked::Add(checked::Mul(cell, CellSide), CellSide / 2);
}

} // namespace

void TBroxFann::CreateNeuronBmp(QImage& bmp) const
{
    using checked::At;

    // Counts are read into signed integers, as the grid uses them.
    const std::uint32_t layers = GetNumLayers();
    if (layers > static_cast<std::uint32_t>(INT32_MAX)) throw ERangeError();
    const auto LayerNum = static_cast<std::int32_t>(layers);
    std::vector<std::int32_t> NeuronNums(layers), BiasNums(layers);
    GetLayerArray(reinterpret_cast<std::uint32_t*>(&At(std::span(NeuronNums), 0)));
    GetBiasArray(reinterpret_cast<std::uint32_t*>(&At(std::span(BiasNums), 0)));

    // As many columns as the widest layer, bias neurons included, and a row per layer. A picture
    // too large to make is refused before anything is sized by the network or the bitmap is
    // touched.
    std::int64_t columns = 1;
    for (std::uint32_t i = 0; i < layers; ++i)
        columns = std::max(columns, std::int64_t{NeuronNums[i]} + BiasNums[i]);
    CheckDiagramSize(columns * CellSide, std::int64_t{LayerNum} * CellSide);
    const std::int32_t max_x = checked::Narrow(columns);
    const std::int32_t max_y = LayerNum;

    // A network without connections leaves no first element to fill: the range error comes
    // before the bitmap is touched.
    const std::uint32_t ConnectionNum = GetTotalConnections();
    std::vector<TFann_Connection> Connections(ConnectionNum);
    GetConnectionArray(&At(std::span(Connections), 0));

    // The neurons in the library's numbering, so that a connection's neuron indices index this
    // list: per layer its regular neurons, then its bias neurons after them on the same row.
    std::vector<TNeuron> Neurons;
    std::int32_t NeuronCount = 0;
    const std::int32_t lastLayer = checked::Sub(LayerNum, 1);
    for (std::int32_t i = 0; i <= lastLayer; ++i) {
        const std::int32_t regular = At(std::span(NeuronNums), i);
        const std::int32_t lastRegular = checked::Sub(regular, 1);
        for (std::int32_t j = 0; j <= lastRegular; ++j) {
            NeuronCount = checked::Add(NeuronCount, 1);
            Neurons.push_back({j, i, false});
        }
        const std::int32_t lastBias = checked::Sub(At(std::span(BiasNums), i), 1);
        for (std::int32_t j = 0; j <= lastBias; ++j) {
            NeuronCount = checked::Add(NeuronCount, 1);
            Neurons.push_back({checked::Add(regular, j), i, true});
        }
    }

    // The whole bitmap is redrawn, whatever it held before; a picture that cannot be allocated
    // leaves it as it was.
    QImage picture(checked::Mul(max_x, CellSide), checked::Mul(max_y, CellSide), QImage::Format_RGB32);
    if (picture.isNull()) throw Exception(Tr("NeuronBmp", "図を作れません: メモリが足りません"));
    bmp = std::move(picture);
    QPainter canvas(&bmp);
    canvas.setRenderHint(QPainter::Antialiasing, false);
    canvas.fillRect(QRect(0, 0, bmp.width(), bmp.height()), Background);

    // Connections first, so that the circles cover their ends. Aliased, so that a line is
    // exactly as many pixels wide as its pen; wide pens end and join round.
    QPen pen(StrongLine, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const std::int32_t covering = CoveringWidth(bmp.width(), bmp.height());
    const std::span<const TNeuron> grid(Neurons);
    for (std::size_t i = 0; i < Connections.size(); ++i) {
        const TFann_Connection& c = Connections[i];
        const TNeuron& FromPoint = At(grid, c.from_neuron);
        const TNeuron& ToPoint = At(grid, c.to_neuron);
        std::int32_t ConWeight = TruncatedWeight(i, c);
        const QColor ConColor = ConWeight > 0 ? StrongLine : OtherLine;
        ConWeight = PenWidth(i, c, ConWeight);
        if (ConWeight == 0) ConWeight = 1;
        pen.setColor(ConColor);
        pen.setWidth(std::min(ConWeight, covering));
        canvas.setPen(pen);
        canvas.drawLine(Centre(FromPoint.x), Centre(FromPoint.y), Centre(ToPoint.x),
                        Centre(ToPoint.y));
    }

    // The pen keeps the last connection's width for every outline. A circle is the ellipse
    // inscribed in the square from (cx - r, cy - r) to (cx + r, cy + r).
    constexpr std::int32_t r = CellSide / 8;  // a circle's half-size
    // Qt strokes an outline wider than its circle as a ring around a hole; such an outline
    // covers the whole disc that reaches half its width beyond the edge, so that disc is filled.
    const bool discs = pen.width() > 2 * r;
    const double reach = r + pen.width() / 2.0;
    for (const TNeuron& n : Neurons) {
        const QColor ConColor = n.isBias ? BiasNeuron : RegularNeuron;
        pen.setColor(ConColor);
        canvas.setPen(discs ? QPen(Qt::NoPen) : pen);
        canvas.setBrush(ConColor);
        const std::int32_t cx = Centre(n.x);
        const std::int32_t cy = Centre(n.y);
        if (discs) {
            canvas.drawEllipse(QPointF(cx, cy), reach, reach);
            continue;
        }
        // The corners of a QRect are inclusive and would make the square one pixel wider.
        canvas.drawEllipse(QRectF(QPointF(checked::Sub(cx, r), checked::Sub(cy, r)),
                                  QPointF(checked::Add(cx, r), checked::Add(cy, r))));
    }
}
