#pragma once
// The layout of the library's saved network files, the one description that both checkers read
// by: the float build's (NetworkFile.cpp, FANN_FLO_2.1 and 2.0) and the fixed-point build's
// (workbench/fixed/FixedNetworkText.cpp, FANN_FIX_2.0, in tovrim-fixed, which has no Qt). So it
// is plain C++ and only says what is in the file: the keys in the order the library writes them,
// what each value is, and the ranges of the library's codes. How each checker reads a number and
// words its refusals stays with it. Not installed.
//
//   [version line] [decimal_point=, fixed only] num_layers= HeaderKeys... the cascade lists
//   layer_sizes= [scale_included= and ScaleLists, float only] Neurons= Connections=

#include <array>
#include <cstdint>
#include <string_view>

namespace NetworkFileLayout {

// The library's codes: activation functions FANN_LINEAR..FANN_COS, training algorithms
// FANN_TRAIN_INCREMENTAL..FANN_TRAIN_SARPROP, network types layered and shortcut, error
// functions linear and tanh, stop functions MSE and bit.
inline constexpr std::uint32_t ActivationCodes = 18;
inline constexpr std::uint32_t TrainingCodes = 5;
inline constexpr std::uint32_t NetworkTypes = 2;
inline constexpr std::uint32_t ErrorFunctions = 2;
inline constexpr std::uint32_t StopFunctions = 2;
inline constexpr std::uint32_t Shortcut = 1;  // the network type whose layers feed every later one

// What a header line's value is.
enum class TValue {
    Count,              // an unsigned integer
    Real,               // a float in either build
    Number,             // the build's own number (fann_type): a float, or a fixed-point integer
    ConnectionRate,     // a float in 0..1
    NetworkType,        // a code below NetworkTypes
    TrainingAlgorithm,  // a code below TrainingCodes
    ErrorFunction,      // a code below ErrorFunctions
    StopFunction,       // a code below StopFunctions
};

struct TKey {
    std::string_view name;
    TValue value;
};

inline constexpr std::string_view NumLayers = "num_layers";

// The header's lines after num_layers, one "key=value" a line, in the library's order.
inline constexpr TKey HeaderKeys[] = {
    {"learning_rate", TValue::Real},
    {"connection_rate", TValue::ConnectionRate},
    {"network_type", TValue::NetworkType},
    {"learning_momentum", TValue::Real},
    {"training_algorithm", TValue::TrainingAlgorithm},
    {"train_error_function", TValue::ErrorFunction},
    {"train_stop_function", TValue::StopFunction},
    {"cascade_output_change_fraction", TValue::Real},
    {"quickprop_decay", TValue::Real},
    {"quickprop_mu", TValue::Real},
    {"rprop_increase_factor", TValue::Real},
    {"rprop_decrease_factor", TValue::Real},
    {"rprop_delta_min", TValue::Real},
    {"rprop_delta_max", TValue::Real},
    {"rprop_delta_zero", TValue::Real},
    {"cascade_output_stagnation_epochs", TValue::Count},
    {"cascade_candidate_change_fraction", TValue::Real},
    {"cascade_candidate_stagnation_epochs", TValue::Count},
    {"cascade_max_out_epochs", TValue::Count},
    {"cascade_min_out_epochs", TValue::Count},
    {"cascade_max_cand_epochs", TValue::Count},
    {"cascade_min_cand_epochs", TValue::Count},
    {"cascade_num_candidate_groups", TValue::Count},
    {"bit_fail_limit", TValue::Number},
    {"cascade_candidate_limit", TValue::Number},
    {"cascade_weight_multiplier", TValue::Number},
};

// The cascade's two lists, each a count line (never 0: the library sizes the list by it, and an
// empty one is a failed allocation to it) and then the list's line: activation function codes,
// and steepnesses (the build's numbers).
inline constexpr std::string_view CascadeFunctionsCount = "cascade_activation_functions_count";
inline constexpr std::string_view CascadeFunctions = "cascade_activation_functions";
inline constexpr std::string_view CascadeSteepnessesCount = "cascade_activation_steepnesses_count";
inline constexpr std::string_view CascadeSteepnesses = "cascade_activation_steepnesses";

// Each layer's size, bias neurons counted: one per layer in a layered network (the output
// layer's unused), only the input layer's in a shortcut network.
inline constexpr std::string_view LayerSizes = "layer_sizes";

// A float file's scaling, where scale_included=1: four lists of a value per input, then four of
// a value per output.
inline constexpr std::string_view ScaleIncluded = "scale_included";
inline constexpr std::array<std::string_view, 8> ScaleLists{"scale_mean_in",     "scale_deviation_in",
                                                           "scale_new_min_in",  "scale_factor_in",
                                                           "scale_mean_out",    "scale_deviation_out",
                                                           "scale_new_min_out", "scale_factor_out"};

// One record a neuron, "(inputs, function, steepness) ", then one a connection, "(from, weight) ".
inline constexpr std::string_view Neurons = "neurons (num_inputs, activation_function, activation_steepness)";
inline constexpr std::string_view NeuronInputs = "num_inputs";
inline constexpr std::string_view NeuronFunction = "activation_function";
inline constexpr std::string_view NeuronSteepness = "activation_steepness";
inline constexpr std::string_view Connections = "connections (connected_to_neuron, weight)";
inline constexpr std::string_view ConnectionFrom = "connected_to_neuron";
inline constexpr std::string_view ConnectionWeight = "weight";

} // namespace NetworkFileLayout
