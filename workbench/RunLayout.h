#pragma once
// The library's run of a network, as its generated code repeats it: which neurons it computes,
// in which order, and which values each one's sum reads in which order. Internal to the export.
//
// The library numbers all neurons of all layers one after another, bias neurons included (the
// last of each layer that has one). A run sets the input neurons to the inputs and every neuron
// without connections (the bias neurons) to 1, then computes the other neurons in their order:
// each adds its connections' weights times the values they read, in the order of its
// connections. At a connection rate of 1 or more the library reads those values by position (the
// layer before from its first neuron, or in a shortcut network every neuron from the first),
// whatever the connections name; below 1 it reads the neurons that they name.

#include "FannTypes.h"

#include <cstdint>
#include <vector>

class TBroxFann;

struct TRunNeuron {
    std::uint32_t index = 0;          // in the library's numbering
    std::uint32_t layer = 0;          // from the input layer, 0
    std::uint32_t inLayer = 0;        // within its layer, as the library's per-neuron calls count
    std::uint32_t firstConnection = 0;  // its connections: [firstConnection, firstConnection + connections)
    std::uint32_t connections = 0;
};

struct TRunLayout {
    std::uint32_t numInput = 0, numOutput = 0;
    std::uint32_t firstOutput = 0;     // the output neurons follow each other from here
    std::uint32_t neurons = 0;         // values a run holds: every neuron up to the last output
    std::vector<std::uint32_t> ones;   // neurons that the run sets to 1 (bias neurons)
    std::vector<TRunNeuron> computed;  // in the run's order
    std::vector<std::uint32_t> source; // per connection, the neuron whose value it reads
};

// One connection in the library's order: the neuron it reads as it names it, the neuron it feeds.
struct TRunConnection {
    std::uint32_t from = 0, to = 0;
};

// The layout from what the library reports: its layer array and bias array, its connections in
// its order, its connection rate and whether it is a shortcut network. Raises Exception for a
// network whose run reads a value before the run has made it (a connection to a later neuron or
// to itself, which hand-made files can have): its answers depend on the run before.
TRunLayout MakeRunLayout(const std::vector<std::uint32_t>& layers, const std::vector<std::uint32_t>& bias,
                         const std::vector<TRunConnection>& connections, float connectionRate, bool shortcut);

// A float network as its run computes it: the layout, its weights in the library's order, and
// each computed neuron's activation function and steepness, in the layout's order.
struct TFloatRun {
    TRunLayout layout;
    std::vector<float> weights;
    std::vector<TFann_activationfunc_enum> function;
    std::vector<float> steepness;
};
TFloatRun MakeFloatRun(const TBroxFann& network);
