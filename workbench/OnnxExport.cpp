/*
 * Builds an ONNX model that gives the library's float run of a network, scaling included. It takes
 * the computed neurons from MakeFloatRun, along with their connections, weights, functions and
 * steepness. Each neuron is placed at a layer and a column. Each layer becomes a MatMul over every
 * earlier layer it reads, concatenated, plus a bias formed from connections to neurons held at 1.
 * The result is split into runs of neurons with one activation function, each clipped by its
 * steepness, activated and joined again. Metadata records the layout, the functions and the
 * training settings. The ONNX checker validates the model before it is serialized.
 */
#include "OnnxExport.h"

#include "Errors.h"
#include "Names.h"
#include "OnnxGraph.h"
#include "RunLayout.h"
#include "Translation.h"

#include <onnx/checker.h>

#include <QString>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

namespace {

using F = TFann_activationfunc_enum;

// The first neuron of each layer in the library's numbering, and one past the last.
std::vector<std::uint64_t> FirstNeurons(const std::vector<std::uint32_t>& layers, const std::vector<std::uint32_t>& bias)
{
    // For example, layers {2,3,1} with bias {1,1,0} give first = {0,3,7,8}; a layer's bias neuron
    // follows its own neurons, at first[l] + layers[l].
    std::vector<std::uint64_t> first(layers.size() + 1, 0);
    for (std::size_t l = 0; l < layers.size(); ++l) first[l + 1] = first[l] + layers[l] + bias[l];
    return first;
}

// The activation function of a run of neurons on x, the clipped product of sum and steepness,
// with the operators that compute it as the library does.
std::string Activation(TOnnxGraph& g, F function, const std::string& x, const std::string& stem)
{
    // x is the sum already multiplied by the steepness and clipped by Steep.
    switch (function) {
    case F::FANN_LINEAR: return x;
    case F::FANN_THRESHOLD:
        // Only a negative x gives 0, so x = 0 gives 1.
        return g.Node("Where", {g.Node("Less", {x, g.Float(0)}, stem + ".negative"), g.Float(0), g.Float(1)}, stem);
    case F::FANN_THRESHOLD_SYMMETRIC:
        return g.Node("Where", {g.Node("Less", {x, g.Float(0)}, stem + ".negative"), g.Float(-1), g.Float(1)}, stem);
    // 1 / (1 + exp(-2x)).
    case F::FANN_SIGMOID: return g.Node("Sigmoid", {g.Node("Mul", {x, g.Float(2)}, stem + ".twice")}, stem);
    // 2 / (1 + exp(-2x)) - 1, which is tanh(x).
    case F::FANN_SIGMOID_SYMMETRIC: return g.Node("Tanh", {x}, stem);
    case F::FANN_SIGMOID_STEPWISE:
    case F::FANN_SIGMOID_SYMMETRIC_STEPWISE:
        return g.Stepwise(x, function == F::FANN_SIGMOID_STEPWISE ? SigmoidSteps : SymmetricSteps, stem);
    // exp(-x * x), the product in float.
    case F::FANN_GAUSSIAN:
        // Neg and then Mul give -x * x.
        return g.Node("Exp", {g.Node("Mul", {g.Node("Neg", {x}, stem + ".negated"), x}, stem + ".square")}, stem);
    case F::FANN_GAUSSIAN_SYMMETRIC: {
        const std::string e =
            g.Node("Exp", {g.Node("Mul", {g.Node("Neg", {x}, stem + ".negated"), x}, stem + ".square")}, stem + ".exp");
        // 2 * exp(-x * x) - 1.
        return g.Node("Sub", {g.Node("Mul", {e, g.Float(2)}, stem + ".twice"), g.Float(1)}, stem);
    }
    // The library gives 0 whatever the sum.
    case F::FANN_GAUSSIAN_STEPWISE: return g.Zeros(x, stem);
    // x / 2 / (1 + |x|) + 0.5, in float, in this order.
    case F::FANN_ELLIOT: {
        const std::string half = g.Node("Div", {x, g.Float(2)}, stem + ".half");
        const std::string below = g.Node("Add", {g.Float(1), g.Node("Abs", {x}, stem + ".abs")}, stem + ".below");
        return g.Node("Add", {g.Node("Div", {half, below}, stem + ".quotient"), g.Float(0.5f)}, stem);
    }
    case F::FANN_ELLIOT_SYMMETRIC: {
        const std::string below = g.Node("Add", {g.Float(1), g.Node("Abs", {x}, stem + ".abs")}, stem + ".below");
        // x / (1 + |x|).
        return g.Node("Div", {x, below}, stem);
    }
    case F::FANN_LINEAR_PIECE: return g.Node("Clip", {x, g.Float(0), g.Float(1)}, stem);
    case F::FANN_LINEAR_PIECE_SYMMETRIC: return g.Node("Clip", {x, g.Float(-1), g.Float(1)}, stem);
    case F::FANN_SIN_SYMMETRIC: return g.Node("Sin", {x}, stem);
    case F::FANN_COS_SYMMETRIC: return g.Node("Cos", {x}, stem);
    // sin(x) / 2 + 0.5, and the same of cos.
    case F::FANN_SIN:
    case F::FANN_COS: {
        // One branch serves both functions, choosing only the operator.
        const std::string f = g.Node(function == F::FANN_SIN ? "Sin" : "Cos", {x}, stem + ".wave");
        return g.Node("Add", {g.Node("Div", {f, g.Float(2)}, stem + ".half"), g.Float(0.5f)}, stem);
    }
    }
    // Reached only for a value that is no enumerator of the function type.
    throw ERangeError();
}

// The sum of a run of neurons times their steepness, held within +-150 / steepness as the
// library holds it (the limit computed in float, as it does): if the product is above the
// limit, the limit; else if below minus the limit, minus the limit.
std::string Steep(TOnnxGraph& g, const std::string& sum, const std::vector<float>& steepness, const std::string& stem)
{
    // For example, a steepness of 0.5 gives limits 300 and -300.
    std::vector<float> limit, negative;
    for (const float s : steepness) {
        limit.push_back(150.0f / s);
        negative.push_back(-limit.back());
    }
    const std::string x = g.Node("Mul", {sum, g.Floats(stem + ".steepness", steepness)}, stem + ".steep");
    // The comparison is bitwise, so 0.0 and -0.0 count as different, and a NaN matches itself.
    const bool one = std::all_of(steepness.begin(), steepness.end(),
                                 [&](float s) { return std::memcmp(&s, &steepness.front(), sizeof s) == 0; });
    // Clip is the same for a positive finite limit.
    if (one && steepness.front() > 0 && std::isfinite(limit.front()))
        return g.Node("Clip", {x, g.Float(negative.front()), g.Float(limit.front())}, stem + ".clipped");
    // For a negative or zero steepness the limits do not make a valid Clip range. Two Where nodes
    // keep the library's order instead: first raise to the lower limit, then test against the
    // upper one.
    const std::string high = g.Floats(stem + ".limit", limit), low = g.Floats(stem + ".negative_limit", negative);
    const std::string lowered = g.Node("Where", {g.Node("Less", {x, low}, stem + ".below"), low, x}, stem + ".raised");
    return g.Node("Where", {g.Node("Greater", {x, high}, stem + ".above"), high, lowered}, stem + ".clipped");
}

// For example, "2-3-1 layered", or "2-3-1 layered sparse, connection rate 0.5, scaled".
std::string LayoutText(const std::vector<std::uint32_t>& layers, const TBroxFann& network)
{
    std::string text;
    for (const std::uint32_t n : layers) {
        if (!text.empty()) text += '-';
        text += std::to_string(n);
    }
    text += network.IsShortcut() ? " shortcut" : " layered";
    const float rate = network.GetConnectionRate();
    if (rate < 1.0f) text += " sparse, connection rate " + QString::number(static_cast<double>(rate)).toStdString();
    if (network.HasScaling()) text += ", scaled";
    return text;
}

} // namespace

std::string OnnxModel(const TBroxFann& network, const TOnnxExportOptions& options)
{
    const TFloatRun run = MakeFloatRun(network);
    const TRunLayout& layout = run.layout;
    const std::uint32_t layerCount = network.GetNumLayers();
    std::vector<std::uint32_t> layers(layerCount), bias(layerCount);
    network.GetLayerArray(layers.data());
    network.GetBiasArray(bias.data());
    // Bias neurons lie outside every layer's columns, so they keep layerOf One below.
    const std::vector<std::uint64_t> first = FirstNeurons(layers, bias);

    // Where each neuron's value lies: its layer and its column there; the neurons that hold 1
    // feed the bias.
    constexpr std::uint32_t One = UINT32_MAX;
    std::vector<std::uint32_t> layerOf(layout.neurons, One), column(layout.neurons, 0);
    // The bound against layout.neurons keeps the writes inside the vectors.
    for (std::uint32_t l = 0; l < layerCount; ++l)
        for (std::uint32_t k = 0; k < layers[l] && first[l] + k < layout.neurons; ++k) {
            layerOf[first[l] + k] = l;
            column[first[l] + k] = k;
        }
    // An input neuron held at 1 can stand in for a bias. A computed neuron held at 1 would need a
    // constant column in its layer's output, so it is refused.
    for (const std::uint32_t n : layout.ones)
        if (layerOf[n] != One && layerOf[n] != 0)
            throw Exception(Tr("OnnxExport", "neuron %1 has no connections: the library holds it at 1, which a "
                                             "layer of the model cannot")
                                .arg(QString::number(n)));
    // From here on, a connection from any neuron held at 1 feeds the bias.
    for (const std::uint32_t n : layout.ones) layerOf[n] = One;

    onnx::ModelProto model;
    model.set_ir_version(OnnxIrVersion);
    model.set_producer_name("Tovrim");
    model.set_producer_version(TOVRIM_VERSION);
    model.set_model_version(1);
    auto* opset = model.add_opset_import();
    opset->set_domain("");
    opset->set_version(OnnxOpset);
    model.set_doc_string("Made by Tovrim " TOVRIM_VERSION " from the FANN network " + options.source +
                         ": the library's run of it, scaling included, so that the model takes and gives raw "
                         "values as tovrim-cli run does.");
    onnx::GraphProto& graph = *model.mutable_graph();
    graph.set_name("tovrim");
    TOnnxGraph g(graph);
    // The input is numInput wide.
    g.Input("input", layout.numInput);

    const bool scaled = network.HasScaling();
    const TScaling scaling = network.GetScaling();
    std::vector<std::string> value(layerCount);
    value[0] = "input";
    if (scaled) {
        // ((x - mean) / deviation + 1) * factor + newMin.
        std::string v = g.Node("Sub", {"input", g.Floats("scale.mean_in", scaling.meanIn)}, "scale.centred");
        v = g.Node("Div", {v, g.Floats("scale.deviation_in", scaling.deviationIn)}, "scale.standard");
        v = g.Node("Add", {v, g.Float(1)}, "scale.shifted");
        v = g.Node("Mul", {v, g.Floats("scale.factor_in", scaling.factorIn)}, "scale.stretched");
        value[0] = g.Node("Add", {v, g.Floats("scale.new_min_in", scaling.newMinIn)}, "scaled_input");
    }

    std::string functionsText;
    // next also indexes run.function and run.steepness, which follow the order of layout.computed.
    std::size_t next = 0;  // in layout.computed
    for (std::uint32_t l = 1; l < layerCount; ++l) {
        const std::string stem = "layer" + std::to_string(l);
        const std::uint32_t width = layers[l];
        // The layer's neurons in their order: the run computes each of them.
        if (next + width > layout.computed.size())
            throw Exception(Tr("OnnxExport", "layer %1 has neurons without connections").arg(QString::number(l)));
        // The layer's computed neurons must be exactly first[l] up to first[l] + width - 1, in
        // order, for column k to be neuron k.
        for (std::uint32_t k = 0; k < width; ++k)
            if (layout.computed[next + k].index != first[l] + k)
                throw Exception(Tr("OnnxExport", "layer %1 has neurons without connections").arg(QString::number(l)));

        // The layers it reads, from the earliest; at least the one before.
        std::set<std::uint32_t> read{l - 1};
        // A shortcut network reads earlier layers too. The set keeps them in ascending order,
        // which fixes both the concatenation and the weight rows.
        for (std::uint32_t k = 0; k < width; ++k) {
            const TRunNeuron& n = layout.computed[next + k];
            for (std::uint32_t c = n.firstConnection; c < n.firstConnection + n.connections; ++c)
                if (layerOf[layout.source[c]] != One) read.insert(layerOf[layout.source[c]]);
        }
        // For example, layer 2 of a shortcut 2-3-1 reads layers 0 and 1, giving row[0] = 0, row[1]
        // = 2 and rows = 5.
        std::map<std::uint32_t, std::uint64_t> row;  // of each layer read, its first row in the weights
        std::uint64_t rows = 0;
        std::vector<std::string> inputs;
        for (const std::uint32_t r : read) {
            row[r] = rows;
            rows += layers[r];
            inputs.push_back(value[r]);
        }
        // Row-major rows by width: source column j of layer r feeding neuron k sits at (row[r] +
        // j) * width + k. Repeated connections add up.
        std::vector<float> weights(rows * width, 0.0f), biases(width, 0.0f);
        for (std::uint32_t k = 0; k < width; ++k) {
            const TRunNeuron& n = layout.computed[next + k];
            for (std::uint32_t c = n.firstConnection; c < n.firstConnection + n.connections; ++c) {
                const std::uint32_t from = layout.source[c];
                // The source holds 1, so its weight is simply added to the bias.
                if (layerOf[from] == One) biases[k] += run.weights[c];
                else weights[(row[layerOf[from]] + column[from]) * width + k] += run.weights[c];
            }
        }
        // Joined along the features, in the same order as the rows.
        const std::string reads =
            inputs.size() == 1 ? inputs.front() : g.Node("Concat", inputs, stem + ".reads", {{"axis", 1}});
        // A batch by rows input times a rows by width weight matrix gives batch by width.
        const std::string product = g.Node(
            "MatMul", {reads, g.Floats(stem + ".weight", weights, {static_cast<std::int64_t>(rows), width})},
            stem + ".product");
        const std::string sum = g.Node("Add", {product, g.Floats(stem + ".bias", biases)}, stem + ".sum");

        // Runs of neurons with one function: one activation each, put together in order.
        std::vector<std::string> parts;
        // For example, sigmoid, sigmoid, linear give parts "layerN.neurons0" (columns 0-1) and
        // "layerN.neurons2" (column 2). A single run uses the layer's own name and its sum
        // directly.
        for (std::uint32_t begin = 0; begin < width;) {
            const F function = run.function[next + begin];
            std::uint32_t end = begin + 1;
            while (end < width && run.function[next + end] == function) ++end;
            const std::string part = begin == 0 && end == width ? stem : stem + ".neurons" + std::to_string(begin);
            const std::string in = begin == 0 && end == width ? sum : g.Columns(sum, begin, end, part + ".sum");
            const std::vector<float> steepness(run.steepness.begin() + static_cast<std::ptrdiff_t>(next + begin),
                                               run.steepness.begin() + static_cast<std::ptrdiff_t>(next + end));
            // The steepness is applied before the function, as in the library.
            parts.push_back(Activation(g, function, Steep(g, in, steepness, part), part + "." + ShortName(function)));
            // Appended piece by piece: GCC 12 warns falsely of "literal" + std::string&&.
            functionsText += "layer ";
            functionsText += std::to_string(l);
            functionsText += " neurons ";
            functionsText += std::to_string(begin);
            functionsText += "-";
            functionsText += std::to_string(end - 1);
            functionsText += ": ";
            functionsText += ShortName(function);
            functionsText += ", steepness";
            for (const float s : steepness) {
                functionsText += ' ';
                functionsText += QString::number(static_cast<double>(s)).toStdString();
            }
            functionsText += "\n";
            begin = end;
        }
        // Later layers read value[l] through their read set.
        value[l] = parts.size() == 1 ? parts.front() : g.Node("Concat", parts, stem + ".value", {{"axis", 1}});
        next += width;
    }

    // The output is the last layer's value.
    std::string out = value[layerCount - 1];
    if (scaled) {
        // ((y - newMin) / factor - 1) * deviation + mean.
        out = g.Node("Sub", {out, g.Floats("scale.new_min_out", scaling.newMinOut)}, "descale.shifted");
        out = g.Node("Div", {out, g.Floats("scale.factor_out", scaling.factorOut)}, "descale.shrunk");
        out = g.Node("Sub", {out, g.Float(1)}, "descale.standard");
        out = g.Node("Mul", {out, g.Floats("scale.deviation_out", scaling.deviationOut)}, "descale.spread");
        out = g.Node("Add", {out, g.Floats("scale.mean_out", scaling.meanOut)}, "descale.output");
    }
    g.Output(out, "output", layout.numOutput);

    // Each call adds one key and text pair to the model's metadata.
    const auto meta = [&](const char* key, const std::string& text) {
        auto* entry = model.add_metadata_props();
        entry->set_key(key);
        entry->set_value(text);
    };
    meta(OnnxLayoutKey, LayoutText(layers, network));
    meta(OnnxFunctionsKey, functionsText);
    // Records the training algorithm and error function by their short names.
    meta(OnnxTrainingKey, "algorithm " + ShortName(static_cast<TFann_train_enum>(network.GetTrainingAlgorithm())) +
                              ", error function " + ShortName(network.TrainErrorFunction()));
    // Names are optional; when given, they are stored as metadata and also used to describe the
    // graph.
    if (options.names) {
        meta(OnnxNamesKey, DataNamesText(*options.names));
        g.Describe(*options.names);
    }

    try {
        // Failures come as std::exception, whose text is passed on.
        onnx::checker::check_model(model);
    } catch (const std::exception& e) {
        throw Exception(Tr("OnnxExport", "the ONNX checker refuses the model: %1").arg(QString::fromStdString(e.what())));
    }
    std::string bytes;
    // The serialized model bytes are returned; a failure to serialize is reported as exceeding the
    // file size limit.
    if (!model.SerializeToString(&bytes))
        throw Exception(Tr("OnnxExport", "the model is larger than an ONNX file may be (2 GB)"));
    return bytes;
}
