#pragma once
// The ONNX graph that the export builds, node by node: each call adds operators or initializers
// (float tensors, little-endian raw data) to the graph and gives the name of what it made. Names
// come from readable stems ("layer1.sum") and stay unique. Internal to the export.

#include "DataNames.h"

#include <onnx/onnx_pb.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The library's stepwise linear functions: straight between the breakpoints (sums, at) and
// their values there, low before the first and high from the last, computed in double.
struct TSteps {
    double at[6];
    double value[6];
    double low, high;
};
inline constexpr TSteps SigmoidSteps{{-2.64665246009826660156e+00, -1.47221946716308593750e+00,
                                      -5.49306154251098632812e-01, 5.49306154251098632812e-01,
                                      1.47221934795379638672e+00, 2.64665293693542480469e+00},
                                     {4.99999988824129104614e-03, 5.00000007450580596924e-02,
                                      2.50000000000000000000e-01, 7.50000000000000000000e-01,
                                      9.49999988079071044922e-01, 9.95000004768371582031e-01},
                                     0.0,
                                     1.0};
inline constexpr TSteps SymmetricSteps{{-2.64665293693542480469e+00, -1.47221934795379638672e+00,
                                        -5.49306154251098632812e-01, 5.49306154251098632812e-01,
                                        1.47221934795379638672e+00, 2.64665293693542480469e+00},
                                       {-9.90000009536743164062e-01, -8.99999976158142089844e-01,
                                        -5.00000000000000000000e-01, 5.00000000000000000000e-01,
                                        8.99999976158142089844e-01, 9.90000009536743164062e-01},
                                       -1.0,
                                       1.0};

class TOnnxGraph {
public:
    explicit TOnnxGraph(onnx::GraphProto& graph) : FGraph(graph) {}

    // The graph's input and output: float [N, columns], N the samples.
    void Input(const std::string& name, std::uint32_t columns);
    void Output(const std::string& value, const std::string& name, std::uint32_t columns);
    // The columns' names as the inputs' and outputs' doc strings.
    void Describe(const TDataNames& names);

    // A node of op on inputs, with integer attributes; its output's name.
    std::string Node(const std::string& op, const std::vector<std::string>& inputs, const std::string& stem,
                     const std::vector<std::pair<std::string, std::int64_t>>& attributes = {});
    // A float scalar (one initializer per value) and a float tensor (dims: [values] unless given).
    std::string Float(float value);
    std::string Floats(const std::string& stem, const std::vector<float>& values, std::vector<std::int64_t> dims = {});
    // Columns [begin, end) of a [N, columns] value.
    std::string Columns(const std::string& value, std::int64_t begin, std::int64_t end, const std::string& stem);
    // Zeros of the shape of value.
    std::string Zeros(const std::string& value, const std::string& stem);
    // A stepwise function of the float value x, computed in double and rounded once.
    std::string Stepwise(const std::string& x, const TSteps& steps, const std::string& stem);

private:
    std::string Unique(const std::string& stem);
    std::string Double(double value);
    std::string Int64s(const std::string& stem, const std::vector<std::int64_t>& values);

    onnx::GraphProto& FGraph;
    std::map<std::string, int> FUsed;
    std::map<std::uint32_t, std::string> FFloats;
    std::map<std::uint64_t, std::string> FDoubles;
};
