/*
 * Reads an ONNX model and, when its graph has the shape that the export writes, or close variants
 * (Gemm, Clip, per-column Where), rebuilds it as the library's network file. ReadModel bounds,
 * parses and checks the bytes. TGraphReader maps each value to its producer or initializer and
 * records which nodes a match has taken. TMatcher walks from the output backwards, recognising for
 * each layer the activation, the clipping, the steepness Mul and the weighted sum. ImportOnnx
 * checks that the layers chain (or form a shortcut network) and that every node was taken; it then
 * has the library write a network of those sizes and rewrites that file's neurons, connections and
 * scaling lines with the model's values.
 */
#include "OnnxImport.h"

#include "BroxFann.h"
#include "Errors.h"
#include "Names.h"
#include "OnnxExport.h"
#include "Translation.h"

#include <onnx/checker.h>
#include <onnx/onnx_pb.h>

#include <QFile>
#include <QTemporaryDir>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <set>

namespace {

using F = TFann_activationfunc_enum;

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// Every refusal based on the model's structure goes through here, as an Exception whose message
// gives the reason.
[[noreturn]] void Unmapped(const QString& why)
{
    throw Exception(Tr("OnnxImport", "the model does not map onto the library's networks: %1").arg(why));
}

// Reads at most MaxOnnxBytes + 1 bytes, so a file even one byte over the bound is detected without
// reading the rest. An empty file is reported as not a model, and a failure of the checker becomes
// an Exception that carries the checker's message.
onnx::ModelProto ReadModel(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(Tr("OnnxImport", "cannot read the model %1").arg(path));
    // Read no more than the bound, whatever the file claims to hold.
    const QByteArray bytes = file.read(static_cast<qint64>(MaxOnnxBytes) + 1);
    if (static_cast<std::size_t>(bytes.size()) > MaxOnnxBytes)
        throw Exception(Tr("OnnxImport", "the model %1 is larger than %2 MB, the most that is read")
                            .arg(path, QString::number(MaxOnnxBytes >> 20)));
    onnx::ModelProto model;
    if (bytes.isEmpty() || !model.ParseFromArray(bytes.constData(), static_cast<int>(bytes.size())))
        throw Exception(Tr("OnnxImport", "%1 is not an ONNX model (damaged or cut short)").arg(path));
    try {
        onnx::checker::check_model(model);
    } catch (const std::exception& e) {
        throw Exception(Tr("OnnxImport", "the ONNX checker refuses the model %1: %2").arg(path, Q(e.what())));
    }
    return model;
}

// The model's graph, looked at from its output back: producers, constants, what was used.
class TGraphReader {
public:
    // If two initializers or two node outputs share a name, the later one replaces the earlier in
    // the maps.
    explicit TGraphReader(const onnx::GraphProto& graph) : FGraph(graph)
    {
        for (const auto& tensor : graph.initializer()) FInitializers[tensor.name()] = &tensor;
        for (const auto& node : graph.node())
            for (const auto& out : node.output()) FProducers[out] = &node;
    }

    // The node that makes value, or nullptr for the graph's input.
    const onnx::NodeProto* Producer(const std::string& value)
    {
        // Initializers and unknown names also give nullptr, since no node produces them.
        const auto it = FProducers.find(value);
        return it == FProducers.end() ? nullptr : it->second;
    }
    // value's producer when it is op, marked as used.
    const onnx::NodeProto* Take(const std::string& value, const char* op)
    {
        const onnx::NodeProto* node = Producer(value);
        // Only nodes of the default domain match, and a node is marked used only when it matches.
        if (!node || node->op_type() != op || !node->domain().empty()) return nullptr;
        FUsed.insert(node);
        return node;
    }
    // FUsed drives the final Unused check; Release removes a mark that a trial match made.
    void Used(const onnx::NodeProto* node) { FUsed.insert(node); }
    void Release(const onnx::NodeProto* node) { FUsed.erase(node); }

    // The float values of a constant (an initializer or a Constant node), with its dims; nothing
    // for a value that is not one. Raises for a tensor whose data does not match its shape.
    std::optional<std::vector<float>> Constant(const std::string& value, std::vector<std::int64_t>* dims = nullptr)
    {
        const onnx::TensorProto* tensor = nullptr;
        // An initializer is looked up first. A Constant node is found through Take, which marks it
        // used.
        if (const auto it = FInitializers.find(value); it != FInitializers.end()) tensor = it->second;
        else if (const onnx::NodeProto* node = Take(value, "Constant")) {
            // When several "value" tensor attributes are present, the last one wins.
            for (const auto& a : node->attribute())
                if (a.name() == "value" && a.type() == onnx::AttributeProto::TENSOR) tensor = &a.t();
            if (!tensor) Unmapped(Tr("OnnxImport", "a Constant that is not a tensor"));
        }
        if (!tensor) return std::nullopt;
        if (tensor->data_type() != onnx::TensorProto::FLOAT)
            Unmapped(Tr("OnnxImport", "the tensor '%1' is not of float").arg(Q(value)));
        if (tensor->data_location() == onnx::TensorProto::EXTERNAL)
            Unmapped(Tr("OnnxImport", "the tensor '%1' keeps its data in another file").arg(Q(value)));
        // Its size from its dims, checked against the data that the file holds before any
        // allocation.
        std::uint64_t count = 1;
        // The element count is limited to the uint32 range before anything is allocated; for
        // example, dims [70000, 70000] give 4.9e9 and are refused. Any zero dimension makes the
        // count 0.
        for (const std::int64_t d : tensor->dims()) {
            if (d < 0 || (d > 0 && count > std::numeric_limits<std::uint32_t>::max() / static_cast<std::uint64_t>(d)))
                throw Exception(Tr("OnnxImport", "the tensor '%1' declares a size that it does not hold").arg(Q(value)));
            count *= static_cast<std::uint64_t>(d);
        }
        const std::string& raw = tensor->raw_data();
        std::vector<float> values;
        // raw_data takes priority over float_data. When both are empty, only a count of 0 passes,
        // which gives an empty vector.
        if (!raw.empty() || tensor->float_data_size() == 0) {
            if (raw.size() != count * sizeof(float))
                throw Exception(Tr("OnnxImport", "the tensor '%1' declares a size that it does not hold").arg(Q(value)));
            values.resize(count);
            std::memcpy(values.data(), raw.data(), raw.size());
        } else {
            if (static_cast<std::uint64_t>(tensor->float_data_size()) != count)
                throw Exception(Tr("OnnxImport", "the tensor '%1' declares a size that it does not hold").arg(Q(value)));
            values.assign(tensor->float_data().begin(), tensor->float_data().end());
        }
        // dims are filled in only for a tensor that was actually read.
        if (dims) dims->assign(tensor->dims().begin(), tensor->dims().end());
        return values;
    }
    // A constant of one value (any shape of one element).
    std::optional<float> Scalar(const std::string& value)
    {
        // The one element can have any shape: [], [1] or [1, 1].
        const auto values = Constant(value);
        if (!values || values->size() != 1) return std::nullopt;
        return values->front();
    }
    // A constant that is one value per column of a [N, width] value: a scalar, [width] or
    // [1, width], given as width values.
    std::optional<std::vector<float>> PerColumn(const std::string& value, std::size_t width)
    {
        // For a width of 3, a scalar 2 becomes {2, 2, 2}, while [3] and [1, 3] are taken as given.
        // A shape such as [3, 1] is refused with nullopt.
        std::vector<std::int64_t> dims;
        const auto values = Constant(value, &dims);
        if (!values) return std::nullopt;
        if (values->size() == 1) return std::vector<float>(width, values->front());
        const bool row = (dims.size() == 1 && static_cast<std::size_t>(dims[0]) == width) ||
                         (dims.size() == 2 && dims[0] == 1 && static_cast<std::size_t>(dims[1]) == width);
        if (!row) return std::nullopt;
        return values;
    }

    // The first node that the match did not take.
    const onnx::NodeProto* Unused() const
    {
        // Nodes are checked in graph order, so the error names the first node that no match took.
        for (const auto& node : FGraph.node())
            if (!FUsed.count(&node)) return &node;
        return nullptr;
    }

private:
    const onnx::GraphProto& FGraph;
    std::map<std::string, const onnx::TensorProto*> FInitializers;
    std::map<std::string, const onnx::NodeProto*> FProducers;
    std::set<const onnx::NodeProto*> FUsed;
};

// Returns the first attribute with that name, without checking its type, or the default when there
// is none.
std::int64_t IntAttribute(const onnx::NodeProto& node, const char* name, std::int64_t otherwise)
{
    for (const auto& a : node.attribute())
        if (a.name() == name) return a.i();
    return otherwise;
}
float FloatAttribute(const onnx::NodeProto& node, const char* name, float otherwise)
{
    for (const auto& a : node.attribute())
        if (a.name() == name) return a.f();
    return otherwise;
}

QString Described(const onnx::NodeProto& node)
{
    if (node.name().empty()) return Tr("OnnxImport", "operator %1").arg(Q(node.op_type()));
    return Tr("OnnxImport", "operator %1 (node '%2')").arg(Q(node.op_type()), Q(node.name()));
}

// One layer as the library holds it.
struct TLayer {
    // rows counts the inputs per neuron across all the read values, without the bias; width is the
    // number of neurons. Element r * width + c is the weight from input r to neuron c.
    std::vector<std::string> reads;  // the values it reads, in order (one, or every earlier layer)
    std::vector<float> weights;      // [rows, width], row-major
    std::vector<float> bias;
    std::size_t rows = 0, width = 0;
    F function = F::FANN_LINEAR;
    std::vector<float> steepness;
};

class TMatcher {
public:
    explicit TMatcher(TGraphReader& reader) : R(reader) {}

    // The other input of a two-input node, when one of them is the constant c.
    std::optional<std::string> WithScalar(const onnx::NodeProto* node, float c, bool firstOnly = false)
    {
        // The second input is tried first; firstOnly allows only the second input as the constant,
        // as in the Add(x, 0.5) forms.
        if (!node || node->input_size() != 2) return std::nullopt;
        if (const auto v = R.Scalar(node->input(1)); v && *v == c) return node->input(0);
        if (!firstOnly)
            if (const auto v = R.Scalar(node->input(0)); v && *v == c) return node->input(1);
        return std::nullopt;
    }

    // The function that makes y from x, as export --onnx writes them, and x; linear when none.
    // scale: what the library's x is per unit of the function's argument.
    std::string Function(const std::string& y, F& function, float& scale)
    {
        // Each recognised form marks its nodes used and sets function. When nothing matches, the
        // result is linear and y itself is the sum.
        scale = 1.0f;
        const onnx::NodeProto* node = R.Producer(y);
        const std::string op = node && node->domain().empty() ? node->op_type() : std::string();
        const auto one = [&](const char* o, F f) -> std::optional<std::string> {
            if (op != o || node->input_size() != 1) return std::nullopt;
            R.Used(node);
            function = f;
            return node->input(0);
        };
        if (op == "Sigmoid") {
            R.Used(node);
            function = F::FANN_SIGMOID;
            // A Mul by 2 before the Sigmoid is absorbed here. Without it, scale 0.5 halves the
            // steepness, so the argument doubled gives back s.
            if (const auto x = WithScalar(R.Take(node->input(0), "Mul"), 2.0f)) return *x;
            // Take marked this Mul used before WithScalar failed; releasing it leaves the Mul free
            // to be matched later as the steepness Mul.
            if (const onnx::NodeProto* mul = R.Producer(node->input(0)); mul) R.Release(mul);
            scale = 0.5f;
            return node->input(0);
        }
        if (auto x = one("Tanh", F::FANN_SIGMOID_SYMMETRIC)) return *x;
        if (auto x = one("Sin", F::FANN_SIN_SYMMETRIC)) return *x;
        if (auto x = one("Cos", F::FANN_COS_SYMMETRIC)) return *x;
        // Clip(x, 0, 1) is taken as the library's linear piece function, and Clip(x, -1, 1) as its
        // symmetric form.
        if (op == "Clip" && node->input_size() == 3) {
            const auto low = R.Scalar(node->input(1)), high = R.Scalar(node->input(2));
            if (low && high && *high == 1.0f && (*low == 0.0f || *low == -1.0f)) {
                R.Used(node);
                function = *low == 0.0f ? F::FANN_LINEAR_PIECE : F::FANN_LINEAR_PIECE_SYMMETRIC;
                return node->input(0);
            }
        }
        // Where(Less(x, 0), low, 1): values below zero give low (0 or -1), which is read as the
        // threshold function or its symmetric form.
        if (op == "Where" && node->input_size() == 3) {
            const auto low = R.Scalar(node->input(1)), high = R.Scalar(node->input(2));
            const onnx::NodeProto* less = R.Producer(node->input(0));
            if (low && high && *high == 1.0f && (*low == 0.0f || *low == -1.0f) && less &&
                less->op_type() == "Less" && less->input_size() == 2 && R.Scalar(less->input(1)) == 0.0f) {
                R.Used(node);
                R.Used(less);
                function = *low == 0.0f ? F::FANN_THRESHOLD : F::FANN_THRESHOLD_SYMMETRIC;
                return less->input(0);
            }
        }
        // sin(x) / 2 + 0.5 and cos(x) / 2 + 0.5; x / 2 / (1 + |x|) + 0.5.
        if (op == "Add") {
            if (const auto half = WithScalar(node, 0.5f, true)) {
                const onnx::NodeProto* div = R.Producer(*half);
                if (div && div->op_type() == "Div" && div->input_size() == 2) {
                    if (R.Scalar(div->input(1)) == 2.0f) {
                        const onnx::NodeProto* wave = R.Producer(div->input(0));
                        if (wave && (wave->op_type() == "Sin" || wave->op_type() == "Cos")) {
                            for (const auto* n : {node, div, wave}) R.Used(n);
                            function = wave->op_type() == "Sin" ? F::FANN_SIN : F::FANN_COS;
                            return wave->input(0);
                        }
                    }
                    // Matches Add(Div(Div(x, 2), 1 + |x|), 0.5), the non-symmetric Elliot form.
                    const onnx::NodeProto* halved = R.Producer(div->input(0));
                    if (halved && halved->op_type() == "Div" && R.Scalar(halved->input(1)) == 2.0f) {
                        const std::string x = halved->input(0);
                        if (Below(div->input(1), x)) {
                            for (const auto* n : {node, div, halved}) R.Used(n);
                            function = F::FANN_ELLIOT;
                            return x;
                        }
                    }
                }
            }
        }
        // x / (1 + |x|) is the symmetric Elliot function.
        if (op == "Div" && node->input_size() == 2 && Below(node->input(1), node->input(0))) {
            R.Used(node);
            function = F::FANN_ELLIOT_SYMMETRIC;
            return node->input(0);
        }
        // exp(-x * x), and its symmetric form exp(-x * x) * 2 - 1.
        if (op == "Exp" && Square(node->input(0))) {
            R.Used(node);
            function = F::FANN_GAUSSIAN;
            return FSquared;
        }
        // Matches Sub(Mul(Exp(-x * x), 2), 1).
        if (op == "Sub" && R.Scalar(node->input(1)) == 1.0f) {
            const onnx::NodeProto* twice = R.Producer(node->input(0));
            const onnx::NodeProto* e = twice && twice->op_type() == "Mul" && R.Scalar(twice->input(1)) == 2.0f
                                           ? R.Producer(twice->input(0))
                                           : nullptr;
            if (e && e->op_type() == "Exp" && Square(e->input(0))) {
                for (const auto* n : {node, twice, e}) R.Used(n);
                function = F::FANN_GAUSSIAN_SYMMETRIC;
                return FSquared;
            }
        }
        function = F::FANN_LINEAR;
        return y;
    }

    // 1 + |x| (either order of the Add).
    bool Below(const std::string& value, const std::string& x)
    {
        // The 1 may be either input of the Add, and the Abs must read the same x that is being
        // divided.
        const onnx::NodeProto* add = R.Producer(value);
        const auto inner = WithScalar(add && add->op_type() == "Add" ? add : nullptr, 1.0f);
        const onnx::NodeProto* abs = inner ? R.Producer(*inner) : nullptr;
        if (!abs || abs->op_type() != "Abs" || abs->input(0) != x) return false;
        R.Used(add);
        R.Used(abs);
        return true;
    }
    // -x * x: sets FSquared to x.
    bool Square(const std::string& value)
    {
        // Neg has to be the first input of the Mul, and its input has to equal the second input.
        const onnx::NodeProto* mul = R.Producer(value);
        if (!mul || mul->op_type() != "Mul" || mul->input_size() != 2) return false;
        const onnx::NodeProto* neg = R.Producer(mul->input(0));
        if (!neg || neg->op_type() != "Neg" || neg->input(0) != mul->input(1)) return false;
        R.Used(mul);
        R.Used(neg);
        FSquared = mul->input(1);
        return true;
    }

    // The library's clipping of a value at +-limit per column, where the model has it: Clip by
    // scalars or Where(x > L, L, Where(x < -L, -L, x)). Gives the clipped value's input, and the
    // constants of the high and low limits; value itself without them.
    std::string Clipping(const std::string& value, std::string& high, std::string& low)
    {
        // A Clip is taken only with one-element bounds. Per-neuron limits have to come as the
        // Where form, whose bounds are checked per column in Layer.
        const onnx::NodeProto* node = R.Producer(value);
        if (node && node->op_type() == "Clip" && node->input_size() == 3 && R.Scalar(node->input(1)) &&
            R.Scalar(node->input(2))) {
            R.Used(node);
            low = node->input(1);
            high = node->input(2);
            return node->input(0);
        }
        if (node && node->op_type() == "Where" && node->input_size() == 3) {
            const onnx::NodeProto* greater = R.Producer(node->input(0));
            const onnx::NodeProto* inner = R.Producer(node->input(2));
            const onnx::NodeProto* less = inner && inner->op_type() == "Where" ? R.Producer(inner->input(0)) : nullptr;
            // The Greater and the outer Where must use the same high value, the Less and the inner
            // Where the same low value, and both comparisons must test the value that the inner
            // Where passes through.
            if (greater && greater->op_type() == "Greater" && less && less->op_type() == "Less" &&
                greater->input(1) == node->input(1) && less->input(1) == inner->input(1) &&
                greater->input(0) == inner->input(2) && less->input(0) == inner->input(2)) {
                for (const auto* n : {node, greater, inner, less}) R.Used(n);
                high = node->input(1);
                low = inner->input(1);
                return inner->input(2);
            }
        }
        return value;
    }

    // The layer that makes value: function, clipping, steepness, sum.
    TLayer Layer(const std::string& value)
    {
        // From the output inward: the function, then (when its argument is not already a sum) the
        // clipping and the steepness Mul, and finally the sum itself.
        TLayer layer;
        float scale = 1.0f;
        std::string s = Function(value, layer.function, scale);
        std::string high, low, multiplier;
        // When the function reads the sum directly, the layer has no clipping and its steepness is
        // 1 times scale.
        if (!Summable(s)) {
            s = Clipping(s, high, low);
            const onnx::NodeProto* mul = R.Producer(s);
            if (mul && mul->op_type() == "Mul" && mul->input_size() == 2) {
                // Whichever input is a constant is the multiplier; the other input has to be a
                // sum.
                const bool firstIsConstant = R.Constant(mul->input(0)).has_value();
                const std::string& sum = firstIsConstant ? mul->input(1) : mul->input(0);
                if (Summable(sum)) {
                    R.Used(mul);
                    multiplier = firstIsConstant ? mul->input(0) : mul->input(1);
                    s = sum;
                }
            }
        }
        Sum(s, layer);
        const std::size_t width = layer.width;
        std::vector<float> m(width, 1.0f);
        if (!multiplier.empty()) {
            const auto values = R.PerColumn(multiplier, width);
            if (!values) Unmapped(Tr("OnnxImport", "a Mul of a layer's sum that is not by one number per neuron"));
            m = *values;
        }
        layer.steepness.resize(width);
        // The steepness is the per-neuron multiplier times the Sigmoid's scale, so Sigmoid(s)
        // gives 0.5 per neuron.
        for (std::size_t k = 0; k < width; ++k) layer.steepness[k] = m[k] * scale;
        // The bounds have to be exactly 150 / steepness in float; for example, a steepness of 0.5
        // needs 300 and -300. The negated comparisons also refuse NaN.
        if (!high.empty()) {
            const auto h = R.PerColumn(high, width), l = R.PerColumn(low, width);
            for (std::size_t k = 0; k < width; ++k) {
                const float limit = 150.0f / layer.steepness[k];
                if (!h || !l || !((*h)[k] == limit) || !((*l)[k] == -limit))
                    Unmapped(Tr("OnnxImport", "a clipping of a layer's sum that is not the library's, at +-150 / "
                                              "steepness"));
            }
        } else if (!Saturates(layer)) {
            // Weights times 2^24, steepness divided by it: the same products in float, the
            // library's clipping far away.
            constexpr float Shift = 16777216.0f;
            for (float& w : layer.weights) w *= Shift;
            for (float& b : layer.bias) b *= Shift;
            for (float& st : layer.steepness) st /= Shift;
        }
        // This check comes after the shift, so a weight that the 2^24 multiplier pushes to
        // infinity is refused here.
        for (const auto* list : {&layer.weights, &layer.bias, &layer.steepness})
            for (const float w : *list)
                if (!std::isfinite(w)) Unmapped(Tr("OnnxImport", "a weight or steepness that is not a finite float"));
        return layer;
    }

    // Whether the library's clipping at +-150 / steepness changes none of the layer's answers by
    // more than 1e-7: the function has reached its limits there.
    static bool Saturates(const TLayer& layer)
    {
        // Functions not listed (linear, sine, cosine, Elliot) never count as saturating, so
        // without clipping they always get the shift.
        double needed = 0;  // the clipping point that the function needs
        switch (layer.function) {
        case F::FANN_THRESHOLD:
        case F::FANN_THRESHOLD_SYMMETRIC: needed = 0; break;
        case F::FANN_SIGMOID: needed = 8.1; break;
        case F::FANN_SIGMOID_SYMMETRIC: needed = 8.4; break;
        case F::FANN_LINEAR_PIECE:
        case F::FANN_LINEAR_PIECE_SYMMETRIC: needed = 1; break;
        case F::FANN_GAUSSIAN:
        case F::FANN_GAUSSIAN_SYMMETRIC: needed = 4.1; break;
        default: return false;
        }
        // For example, sigmoid at steepness 1 gives 150 >= 8.1, which is accepted, while steepness
        // 20 gives 7.5, which is not; a steepness that is zero, negative or NaN fails.
        for (const float s : layer.steepness)
            if (!(s > 0) || !(150.0 / static_cast<double>(s) >= needed)) return false;
        return true;
    }

    // Whether value is a sum that Sum takes, without taking it.
    bool Summable(const std::string& value)
    {
        // Nothing is marked here: Layer asks first and decides afterwards which path to take.
        const onnx::NodeProto* node = R.Producer(value);
        if (!node) return false;
        if (node->op_type() == "Gemm" || node->op_type() == "MatMul") return true;
        if (node->op_type() != "Add" || node->input_size() != 2) return false;
        for (int k = 0; k < 2; ++k) {
            const onnx::NodeProto* mm = R.Producer(node->input(k));
            if (mm && mm->op_type() == "MatMul") return true;
        }
        return false;
    }

    // Fills in rows, width, weights, bias and reads, and marks the nodes of the sum used.
    void Sum(const std::string& value, TLayer& layer)
    {
        const onnx::NodeProto* node = R.Producer(value);
        if (!node) Unmapped(Tr("OnnxImport", "a layer without a MatMul or Gemm"));
        std::string input, weights, bias;
        bool transposed = false;
        if (node->op_type() == "Gemm") {
            R.Used(node);
            // Only a plain A * B (+ C) maps onto the weights: alpha and beta must be 1 and A must
            // not be transposed.
            if (FloatAttribute(*node, "alpha", 1.0f) != 1.0f || FloatAttribute(*node, "beta", 1.0f) != 1.0f ||
                IntAttribute(*node, "transA", 0) != 0)
                Unmapped(Tr("OnnxImport", "a Gemm with alpha, beta or transA"));
            transposed = IntAttribute(*node, "transB", 0) != 0;
            input = node->input(0);
            weights = node->input(1);
            if (node->input_size() > 2) bias = node->input(2);
        } else if (node->op_type() == "MatMul") {
            R.Used(node);
            input = node->input(0);
            weights = node->input(1);
        } else if (node->op_type() == "Add") {
            R.Used(node);
            // The MatMul may be either input of the Add; the other input is the bias.
            const int k = R.Producer(node->input(0)) && R.Producer(node->input(0))->op_type() == "MatMul" ? 0 : 1;
            const onnx::NodeProto* mm = R.Take(node->input(k), "MatMul");
            if (!mm) Unmapped(Tr("OnnxImport", "a layer without a MatMul or Gemm"));
            input = mm->input(0);
            weights = mm->input(1);
            bias = node->input(1 - k);
        } else {
            Unmapped(Tr("OnnxImport", "%1, where a layer has its sum or one of the library's activation functions")
                         .arg(Described(*node)));
        }
        std::vector<std::int64_t> dims;
        const auto w = R.Constant(weights, &dims);
        if (!w || dims.size() != 2)
            Unmapped(Tr("OnnxImport", "a MatMul or Gemm whose weights are not a constant matrix"));
        // With transB the matrix is [width, rows]. For dims [4, 3], rows is 3 and width is 4, and
        // element (r, c) is read from c * rows + r.
        const auto rows = static_cast<std::size_t>(transposed ? dims[1] : dims[0]);
        const auto width = static_cast<std::size_t>(transposed ? dims[0] : dims[1]);
        // The loop below copies into row-major [rows, width] whether or not the matrix was
        // transposed.
        if (rows == 0 || width == 0) Unmapped(Tr("OnnxImport", "a layer of no neurons"));
        layer.rows = rows;
        layer.width = width;
        layer.weights.resize(rows * width);
        for (std::size_t r = 0; r < rows; ++r)
            for (std::size_t c = 0; c < width; ++c)
                layer.weights[r * width + c] = transposed ? (*w)[c * rows + r] : (*w)[r * width + c];
        layer.bias.assign(width, 0.0f);
        if (!bias.empty()) {
            const auto b = R.PerColumn(bias, width);
            if (!b) Unmapped(Tr("OnnxImport", "a bias that is not one constant per neuron"));
            layer.bias = *b;
        }
        // What it reads: one value, or the Concat of several.
        if (const onnx::NodeProto* concat = R.Take(input, "Concat")) {
            // Concat's axis defaults to 0, which is refused; only the neuron axis, 1 or -1, is
            // accepted.
            if (IntAttribute(*concat, "axis", 0) != 1 && IntAttribute(*concat, "axis", 0) != -1)
                Unmapped(Tr("OnnxImport", "a Concat along another axis than the neurons'"));
            layer.reads.assign(concat->input().begin(), concat->input().end());
        } else {
            layer.reads = {input};
        }
    }

private:
    TGraphReader& R;
    std::string FSquared;
};

// Shortest digits that read back as this float, in the C format.
std::string Digits(double value, bool fixedSix = false)
{
    // With fixedSix, the number has six decimals, the form of the scaling lines. Otherwise it is
    // scientific with 21 significant digits, more than a double needs to read back exactly.
    char text[64];
    const auto end = fixedSix ? std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6).ptr
                              : std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 20).ptr;
    return std::string(text, end);
}

} // namespace

TOnnxImport ImportOnnx(const QString& path)
{
    // Clip's bounds are inputs only from opset 11 on, and the Clip match above reads them as
    // inputs.
    const onnx::ModelProto model = ReadModel(path);
    bool defaultOpset = false;
    for (const auto& opset : model.opset_import())
        if (opset.domain().empty() || opset.domain() == "ai.onnx") {
            defaultOpset = true;
            if (opset.version() < 11)
                Unmapped(Tr("OnnxImport", "opset %1, older than 11 (Clip's bounds as inputs)")
                             .arg(QString::number(opset.version())));
        }
    if (!defaultOpset) Unmapped(Tr("OnnxImport", "no operators of the standard domain"));
    const onnx::GraphProto& graph = model.graph();
    TGraphReader reader(graph);

    // One input, one output, both float [N, columns].
    std::vector<const onnx::ValueInfoProto*> inputs;
    // Initializers may also be listed among the graph's inputs; they are set aside to find the one
    // real input.
    std::set<std::string> initializers;
    for (const auto& t : graph.initializer()) initializers.insert(t.name());
    for (const auto& i : graph.input())
        if (!initializers.count(i.name())) inputs.push_back(&i);
    if (inputs.size() != 1 || graph.output_size() != 1)
        Unmapped(Tr("OnnxImport", "%1 inputs and %2 outputs, not one of each")
                     .arg(QString::number(inputs.size()), QString::number(graph.output_size())));
    for (const onnx::ValueInfoProto* info : {inputs.front(), &graph.output(0)}) {
        const auto& type = info->type();
        if (!type.has_tensor_type() || type.tensor_type().elem_type() != onnx::TensorProto::FLOAT)
            Unmapped(Tr("OnnxImport", "'%1' is not a tensor of float").arg(Q(info->name())));
        // A missing shape is not checked; only a declared shape must have rank 2.
        if (type.tensor_type().has_shape() && type.tensor_type().shape().dim_size() != 2)
            Unmapped(Tr("OnnxImport", "'%1' is not a matrix of samples by values").arg(Q(info->name())));
    }
    const std::string input = inputs.front()->name();

    // From the output back: descaling, layers, scaling.
    TMatcher match(reader);
    std::string value = graph.output(0).name();
    // Passes over the Identity that the export puts before its output.
    if (const onnx::NodeProto* identity = reader.Take(value, "Identity")) value = identity->input(0);
    TScaling scaling;
    bool scaled = false;
    // ((y - newMin) / factor - 1) * deviation + mean, as the output's last operators.
    const auto chain = [&](std::string v, const std::vector<std::pair<const char*, std::vector<float>*>>& steps,
                           std::size_t width) -> std::optional<std::string> {
        // Walks backwards through the ops in the order given. Each second input must be a
        // per-column constant: it is stored in into, or, when into is null, must be 1. The nodes
        // are marked used only when the whole chain matches.
        std::vector<const onnx::NodeProto*> nodes;
        for (const auto& [op, into] : steps) {
            const onnx::NodeProto* node = reader.Producer(v);
            if (!node || node->op_type() != op || node->input_size() != 2) return std::nullopt;
            const auto values = reader.PerColumn(node->input(1), width);
            if (!values) return std::nullopt;
            if (into) *into = *values;
            else if (values->front() != 1.0f) return std::nullopt;
            nodes.push_back(node);
            v = node->input(0);
        }
        for (const auto* n : nodes) reader.Used(n);
        return v;
    };
    const auto outputWidth = [&]() -> std::size_t {
        const auto& shape = graph.output(0).type().tensor_type().shape();
        // The width comes only from the output's declared second dimension; without one, no
        // descaling is looked for.
        return shape.dim_size() == 2 && shape.dim(1).has_dim_value() ? static_cast<std::size_t>(shape.dim(1).dim_value())
                                                                     : 0;
    };
    // Walking back from the output, Add mean, Mul deviation, Sub 1, Div factor and Sub newMin give
    // ((y - newMin) / factor - 1) * deviation + mean.
    if (const std::size_t w = outputWidth(); w > 0)
        if (const auto inner = chain(value,
                                     {{"Add", &scaling.meanOut},
                                      {"Mul", &scaling.deviationOut},
                                      {"Sub", nullptr},
                                      {"Div", &scaling.factorOut},
                                      {"Sub", &scaling.newMinOut}},
                                     w)) {
            value = *inner;
            scaled = true;
        }

    // The layers, last first: each reads the one before, or (shortcut) every one before it; the
    // first reads the input or its scaling.
    std::vector<TLayer> layers;
    std::vector<std::string> values{value};
    std::string firstRead;
    for (;;) {
        if (layers.size() > 10000) Unmapped(Tr("OnnxImport", "more than 10000 layers"));
        TLayer layer = match.Layer(values.back());
        // reads.back() is the output of the layer before, both in a layered network and in the
        // in-order Concat of a shortcut one.
        const std::string read = layer.reads.back();
        const std::size_t rows = layer.rows;
        const bool alone = layer.reads.size() == 1;
        layers.push_back(std::move(layer));
        if (read == input) {
            firstRead = read;
            break;
        }
        // The scaling is looked for only before a layer that reads one value: ((x - mean) /
        // deviation + 1) * factor + newMin, found by walking back from the layer's input.
        if (alone && scaled)
            if (const auto inner = chain(read,
                                         {{"Add", &scaling.newMinIn},
                                          {"Mul", &scaling.factorIn},
                                          {"Add", nullptr},
                                          {"Div", &scaling.deviationIn},
                                          {"Sub", &scaling.meanIn}},
                                         rows);
                inner && *inner == input) {
                firstRead = read;
                break;
            }
        // Any value other than the input must have a producer, or the walk would have no layer to
        // match next.
        if (!reader.Producer(read)) Unmapped(Tr("OnnxImport", "a layer reads '%1', which nothing makes").arg(Q(read)));
        values.push_back(read);
    }
    std::reverse(layers.begin(), layers.end());
    std::reverse(values.begin(), values.end());  // values[l]: the output of layer l + 1
    // Descaled outputs without scaled inputs are refused, since the library keeps both directions
    // together.
    if (scaled && firstRead == input)
        Unmapped(Tr("OnnxImport", "the outputs are descaled, but the inputs are not scaled"));

    // Layered or shortcut: each layer reads the one before, or every one before it in order.
    const std::vector<std::string> all = [&] {
        std::vector<std::string> v{firstRead};
        v.insert(v.end(), values.begin(), values.end() - 1);
        return v;
    }();
    // The last layer decides whether the network is a shortcut one; the loop then requires every
    // layer to match that form.
    const bool shortcut = layers.size() > 1 && layers.back().reads.size() > 1;
    std::vector<std::uint32_t> sizes{static_cast<std::uint32_t>(layers.front().rows)};
    for (std::size_t l = 0; l < layers.size(); ++l) {
        const TLayer& layer = layers[l];
        std::vector<std::string> expected{all[l]};
        if (shortcut) expected.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(l) + 1);
        if (layer.reads != expected)
            Unmapped(Tr("OnnxImport", "layer %1 reads other values than the layer before it (or, in a shortcut "
                                      "network, every layer before it in order)")
                         .arg(QString::number(l + 1)));
        // In a shortcut network, layer l reads every earlier size. With 4 inputs and a first layer
        // of 3, the second layer needs 4 + 3 = 7 rows.
        std::size_t rows = shortcut ? 0 : sizes[l];
        if (shortcut)
            for (std::size_t r = 0; r <= l; ++r) rows += sizes[r];
        if (rows != layer.rows) Unmapped(Tr("OnnxImport", "layer %1's weights do not fit what it reads").arg(l + 1));
        sizes.push_back(static_cast<std::uint32_t>(layer.width));
    }
    // Every node has to have been taken by some match, so no operator is silently dropped.
    if (const onnx::NodeProto* node = reader.Unused())
        Unmapped(Tr("OnnxImport", "%1 has no place in the library's networks").arg(Described(*node)));

    // The library's file: made by the library for these sizes, then its neurons and connections
    // given the model's functions, steepnesses and weights.
    QTemporaryDir folder;
    if (!folder.isValid()) throw Exception(Tr("OnnxImport", "cannot make a temporary folder"));
    const QString file = folder.filePath("network.net");
    std::unique_ptr<TBroxFann> net = shortcut ? std::make_unique<TBroxFann>(TBroxFann::TShortcut{}, sizes, 0u)
                                              : std::make_unique<TBroxFann>(sizes, 1.0f, 0u);
    net->SaveToFile(file);
    QFile saved(file);
    if (!saved.open(QIODevice::ReadOnly)) throw Exception(Tr("OnnxImport", "cannot make a temporary folder"));
    const std::string text = saved.readAll().toStdString();

    const std::uint32_t layerCount = net->GetNumLayers();
    std::vector<std::uint32_t> layerArray(layerCount), biasArray(layerCount);
    net->GetLayerArray(layerArray.data());
    net->GetBiasArray(biasArray.data());
    // firstNeuron holds prefix sums of neurons per layer, bias included. Sizes 2, 3, 1 with bias
    // 1, 1, 0 give 0, 3, 7, 8.
    std::vector<std::uint64_t> firstNeuron(layerCount + 1, 0);
    for (std::uint32_t l = 0; l < layerCount; ++l) firstNeuron[l + 1] = firstNeuron[l] + layerArray[l] + biasArray[l];
    std::vector<TFann_Connection> connections(net->GetTotalConnections());
    net->GetConnectionArray(connections.data());
    // Bias neurons come after a layer's own neurons. With the sums above, n = 5 gives layer 1, k =
    // 2, a computed neuron, while n = 6 gives k = 3, its bias.
    const auto place = [&](std::uint64_t n, std::uint32_t& layer, std::uint32_t& k) {
        layer = 0;
        while (n >= firstNeuron[layer + 1]) ++layer;
        k = static_cast<std::uint32_t>(n - firstNeuron[layer]);
        return k < layerArray[layer];  // not a bias neuron
    };
    // The neurons as the library wrote them (bias neurons included, the output layer's too, which
    // its bias array leaves out); each computed neuron given its function and steepness.
    const std::string neuronsKey = "neurons (num_inputs, activation_function, activation_steepness)=";
    const std::size_t neuronsAt = text.find("\n" + neuronsKey);
    if (neuronsAt == std::string::npos) throw Exception(Tr("OnnxImport", "the library wrote no neurons"));
    const std::size_t neuronsBegin = neuronsAt + 1 + neuronsKey.size();
    const std::string savedNeurons = text.substr(neuronsBegin, text.find('\n', neuronsBegin) - neuronsBegin);
    std::string neuronsLine = neuronsKey;
    std::uint64_t n = 0;
    for (std::size_t at = savedNeurons.find('('); at != std::string::npos; at = savedNeurons.find('(', at + 1), ++n) {
        const std::size_t close = savedNeurons.find(')', at);
        const std::string entry = savedNeurons.substr(at, close + 1 - at);
        std::uint32_t l = 0, k = 0;
        // Neurons past the last prefix sum and those of the input layer are copied as the library
        // wrote them; the others keep the library's input count and take the function and
        // steepness of TLayer l - 1.
        if (n < firstNeuron[layerCount] && place(n, l, k) && l > 0) {
            const std::string count = entry.substr(1, entry.find(',') - 1);
            neuronsLine += "(" + count + ", " + std::to_string(static_cast<int>(layers[l - 1].function)) + ", " +
                           Digits(static_cast<double>(layers[l - 1].steepness[k])) + ") ";
        } else {
            neuronsLine += entry + " ";
        }
    }
    std::string connectionsLine = "connections (connected_to_neuron, weight)=";
    // Each connection's target layer selects its TLayer, and a bias source takes that layer's bias
    // for the target neuron.
    for (const TFann_Connection& c : connections) {
        std::uint32_t toLayer, to, fromLayer, from;
        place(c.to_neuron, toLayer, to);
        const TLayer& layer = layers[toLayer - 1];
        float weight;
        if (!place(c.from_neuron, fromLayer, from)) {
            weight = layer.bias[to];
        } else {
            std::size_t row = from;
            // A shortcut row counts every earlier layer's neurons before the source. With sizes 4,
            // 3, 2, neuron 1 of the first hidden layer gives row 1 + 4 = 5 for the output layer.
            if (shortcut)
                for (std::uint32_t r = 0; r < fromLayer; ++r) row += r == 0 ? sizes[0] : layers[r - 1].width;
            weight = layer.weights[row * layer.width + to];
        }
        connectionsLine += "(" + std::to_string(c.from_neuron) + ", " + Digits(static_cast<double>(weight)) + ") ";
    }
    std::string scaleBlock = "scale_included=0";
    if (scaled) {
        // The library keeps its scaling with six decimals: a value that they do not hold is refused.
        scaleBlock = "scale_included=1";
        // The keys follow the library's scale_ line names, and they replace the single
        // scale_included line.
        const std::pair<const char*, const std::vector<float>*> lists[] = {
            {"mean_in", &scaling.meanIn},       {"deviation_in", &scaling.deviationIn},
            {"new_min_in", &scaling.newMinIn},  {"factor_in", &scaling.factorIn},
            {"mean_out", &scaling.meanOut},     {"deviation_out", &scaling.deviationOut},
            {"new_min_out", &scaling.newMinOut}, {"factor_out", &scaling.factorOut}};
        for (const auto& [what, list] : lists) {
            scaleBlock += std::string("\nscale_") + what + "=";
            for (const float v : *list) {
                // Each value is written with six decimals and read back as a float. 0.5 becomes
                // "0.500000" and comes back exactly, while 1e-7 becomes "0.000000", reads back as
                // 0 and is refused.
                const std::string digits = Digits(static_cast<double>(v), true);
                float back = 0;
                std::from_chars(digits.data(), digits.data() + digits.size(), back);
                if (back != v)
                    Unmapped(Tr("OnnxImport", "a scaling value (%1) that the library's file, with six decimals, "
                                              "cannot hold")
                                 .arg(static_cast<double>(v)));
                scaleBlock += digits + " ";
            }
        }
    }
    std::string out;
    // The library's text is copied line by line, and the neurons, connections and scale_included
    // lines are replaced by prefix. Every line written ends in a newline.
    for (std::size_t begin = 0; begin < text.size();) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(begin, end - begin);
        if (line.rfind("neurons ", 0) == 0) out += neuronsLine;
        else if (line.rfind("connections ", 0) == 0) out += connectionsLine;
        else if (line.rfind("scale_included=", 0) == 0) out += scaleBlock;
        else out += line;
        out += "\n";
        begin = end + 1;
    }

    TOnnxImport result;
    result.network = out;
    result.numInput = sizes.front();
    result.numOutput = sizes.back();
    // The names come from the export's metadata key; when the key appears more than once, the last
    // one wins.
    for (const auto& entry : model.metadata_props())
        if (entry.key() == OnnxNamesKey) result.names = entry.value();
    return result;
}
