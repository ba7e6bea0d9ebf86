#pragma once
// What tovrim-fixed and its caller (FixedExport) say to each other. Plain C++: the helper has
// neither Qt nor the float library.
//
// tovrim-fixed runs a network in the library's fixed-point build (libfixedfann), whose symbols
// are those of the float build: the two cannot share a process. It takes no file names: its one
// input is its standard input, on which the caller writes
//     tovrim-fixed VERSION
//     network BYTES
//     <BYTES bytes: the network as fann_save_to_fixed wrote it>
// and, for run and test, the samples in fixed point, one line each, to the end:
//     samples INPUTS OUTPUTS
//     <INPUTS integers, then OUTPUTS integers>
// It checks the network against the layout that fann_save_to_fixed writes before the library
// reads it, and reads the samples itself. Its answer, on standard output:
//     describe  the network as the library loaded it (FixedDescription lines)
//     run       each sample's outputs, a line each
//     test      the library's error over the samples (FixedTest lines)
// Exit codes: 0 done, 1 a refused input (the reason on standard error), 2 wrong usage or a
// caller of another version.

namespace fixedprotocol {

inline constexpr const char* Program = "tovrim-fixed";
inline constexpr const char* Describe = "describe";
inline constexpr const char* Run = "run";
inline constexpr const char* Test = "test";
inline constexpr const char* Network = "network";
inline constexpr const char* Samples = "samples";

// The description's lines, each a key and its values:
//   decimal_point D / multiplier M / network_type T / connection_rate R (shortest float text)
//   layers SIZES... / bias COUNTS... (the library's layer and bias arrays)
//   sigmoid_results R0..R5 / sigmoid_values V0..V5 (and sigmoid_symmetric_...): the stepwise
//     tables that the library computed when it loaded the network
//   neuron LAYER NEURON FUNCTION STEEPNESS, for every neuron after the input layer
//   connection FROM TO WEIGHT, in the library's order
//   end
// The test's lines: samples N / mse X / bit_fail N / bit_fail_limit L / max_error E... (per
// output, in fixed point) / out_of_range N (inputs beyond +-multiplier) / end.

} // namespace fixedprotocol
