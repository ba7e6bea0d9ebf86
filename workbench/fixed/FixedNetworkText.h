#pragma once
// A fixed-point network file, checked in full before the fixed-point library reads it.
//
// The library's reader trusts its file: its counts size the arrays, its neuron numbers become
// pointers, and the run divides by the sigmoid neurons' steepnesses. This check accepts exactly
// the layout that fann_save_to_fixed writes (FANN_FIX_2.0: one named field a line, the neurons'
// and the connections' records on a line each), with every count consistent with the records
// that follow, every neuron's inputs among the neurons that the library's run reads for it, every
// connection from a neuron that exists, every number within its type, the decimal point within
// 0..30, and a positive steepness for every sigmoid neuron that computes; it refuses anything
// else with the line and field that are wrong.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct TFixedNetworkText {
    std::uint32_t decimalPoint = 0;
    std::uint32_t networkType = 0;
    std::vector<std::uint32_t> layerSizes;  // as the file counts them, bias neurons included
    std::uint32_t numInput = 0, numOutput = 0;
};

class EFixedNetworkText : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raises EFixedNetworkText, naming the line and the field, unless text is sound.
TFixedNetworkText CheckFixedNetworkText(std::string_view text);
