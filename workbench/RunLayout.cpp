#include "RunLayout.h"

#include "BroxFann.h"
#include "Errors.h"
#include "Translation.h"

#include <QString>

#include <cstddef>

TRunLayout MakeRunLayout(const std::vector<std::uint32_t>& layers, const std::vector<std::uint32_t>& bias,
                         const std::vector<TRunConnection>& connections, float connectionRate, bool shortcut)
{
    if (layers.size() < 2 || bias.size() != layers.size())
        throw Exception(Tr("RunLayout", "the network has no layers to run"));
    TRunLayout layout;
    // The first neuron of each layer in the library's numbering, and one past the last.
    std::vector<std::uint64_t> first(layers.size() + 1, 0);
    for (std::size_t l = 0; l < layers.size(); ++l) first[l + 1] = first[l] + layers[l] + bias[l];
    layout.numInput = layers.front();
    layout.numOutput = layers.back();
    layout.firstOutput = static_cast<std::uint32_t>(first[layers.size() - 1]);
    const std::uint64_t neurons = first[layers.size() - 1] + layers.back();
    if (neurons > UINT32_MAX || layout.numOutput == 0)
        throw Exception(Tr("RunLayout", "the network has no layers to run"));
    layout.neurons = static_cast<std::uint32_t>(neurons);
    const bool byPosition = connectionRate >= 1.0f;  // as the library decides it

    // The connections come grouped by the neuron that they feed, in the neurons' order.
    std::vector<bool> fed(layout.neurons, false);
    std::size_t layer = 1;
    layout.source.resize(connections.size());
    for (std::size_t c = 0; c < connections.size();) {
        const std::uint32_t to = connections[c].to;
        std::size_t end = c;
        while (end < connections.size() && connections[end].to == to) ++end;
        if (to >= layout.neurons || fed[to] || to < first[1])
            throw Exception(Tr("RunLayout", "the network's connections are not in the library's order"));
        fed[to] = true;
        while (to >= first[layer + 1]) ++layer;
        TRunNeuron neuron;
        neuron.index = to;
        neuron.layer = static_cast<std::uint32_t>(layer);
        neuron.inLayer = static_cast<std::uint32_t>(to - first[layer]);
        neuron.firstConnection = static_cast<std::uint32_t>(c);
        neuron.connections = static_cast<std::uint32_t>(end - c);
        const std::uint64_t base = shortcut ? 0 : first[layer - 1];
        for (std::size_t k = c; k < end; ++k) {
            const std::uint64_t from = byPosition ? base + (k - c) : connections[k].from;
            // A value that the run makes later, or this neuron's own, is the one left by the run
            // before: no code without memory between runs can give the same answers.
            if (from >= to)
                throw Exception(Tr("RunLayout", "neuron %1 reads neuron %2, which the run computes after it: its "
                                                "answers depend on the run before")
                                    .arg(QString::number(to), QString::number(from)));
            layout.source[k] = static_cast<std::uint32_t>(from);
        }
        layout.computed.push_back(neuron);
        c = end;
    }
    // Every neuron after the inputs that the run does not compute holds 1.
    for (std::uint32_t n = layout.numInput; n < layout.neurons; ++n)
        if (!fed[n]) layout.ones.push_back(n);
    return layout;
}

TFloatRun MakeFloatRun(const TBroxFann& network)
{
    const std::uint32_t layerCount = network.GetNumLayers();
    std::vector<std::uint32_t> layers(layerCount), bias(layerCount);
    network.GetLayerArray(layers.data());
    network.GetBiasArray(bias.data());
    std::vector<TFann_Connection> connections(network.GetTotalConnections());
    network.GetConnectionArray(connections.data());
    std::vector<TRunConnection> order;
    TFloatRun run;
    for (const TFann_Connection& c : connections) {
        order.push_back({c.from_neuron, c.to_neuron});
        run.weights.push_back(c.weight);
    }
    run.layout = MakeRunLayout(layers, bias, order, network.GetConnectionRate(), network.IsShortcut());
    for (const TRunNeuron& n : run.layout.computed) {
        run.function.push_back(network.GetActivationFunction(n.layer, n.inLayer));
        run.steepness.push_back(network.GetActivationSteepness(n.layer, n.inLayer));
    }
    return run;
}
