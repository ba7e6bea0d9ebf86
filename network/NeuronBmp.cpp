// The network diagram: neurons on a grid of square cells, one row per layer, connections as
// straight lines between cell centres, drawn before the circles so that these cover the ends.

#include "BroxFann.h"
#include "Checked.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QRectF>

#include <algorithm>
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
    throw Exception("図が大きすぎます: " + std::to_string(width) + " × " + std::to_string(height) +
                    " ピクセル（上限 各辺 " + std::to_string(TBroxFann::MaxDiagramSide) + " ピクセル、計 " +
                    std::to_string(TBroxFann::MaxDiagramPixels) + " ピクセル）");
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
    if (picture.isNull()) throw Exception("図を作れません: メモリが足りません");
    bmp = std::move(picture);
    QPainter canvas(&bmp);
    canvas.setRenderHint(QPainter::Antialiasing, false);
    canvas.fillRect(QRect(0, 0, bmp.width(), bmp.height()), Background);

    // Connections first, so that the circles cover their ends. Aliased, so that a line is
    // exactly as many pixels wide as its pen; wide pens end and join round.
    QPen pen(StrongLine, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const std::span<const TNeuron> grid(Neurons);
    for (const TFann_Connection& c : Connections) {
        const TNeuron& FromPoint = At(grid, c.from_neuron);
        const TNeuron& ToPoint = At(grid, c.to_neuron);
        std::int32_t ConWeight = checked::Trunc(c.weight);
        const QColor ConColor = ConWeight > 0 ? StrongLine : OtherLine;
        ConWeight = checked::Abs(ConWeight);
        if (ConWeight == 0) ConWeight = 1;
        pen.setColor(ConColor);
        pen.setWidth(ConWeight);
        canvas.setPen(pen);
        canvas.drawLine(Centre(FromPoint.x), Centre(FromPoint.y), Centre(ToPoint.x),
                        Centre(ToPoint.y));
    }

    // The pen keeps the last connection's width for every outline. A circle is the ellipse
    // inscribed in the square from (cx - r, cy - r) to (cx + r, cy + r).
    constexpr std::int32_t r = CellSide / 8;  // a circle's half-size
    for (const TNeuron& n : Neurons) {
        const QColor ConColor = n.isBias ? BiasNeuron : RegularNeuron;
        pen.setColor(ConColor);
        canvas.setPen(pen);
        canvas.setBrush(ConColor);
        const std::int32_t cx = Centre(n.x);
        const std::int32_t cy = Centre(n.y);
        // The corners of a QRect are inclusive and would make the square one pixel wider.
        canvas.drawEllipse(QRectF(QPointF(checked::Sub(cx, r), checked::Sub(cy, r)),
                                  QPointF(checked::Add(cx, r), checked::Add(cy, r))));
    }
}
