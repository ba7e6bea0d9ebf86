#pragma once
// A network as an ONNX model (opset 17, IR version 8), so that any ONNX runtime or viewer takes
// it. The model is built with the ONNX project's own classes (Debian's libonnx-dev, on protobuf)
// and passes its checker before a byte of it is handed out.
//
// What the model computes, from the network's run (RunLayout.h) as the library does it:
//   input "input" [N, inputs], raw values; a scaled network's scaling as Sub, Div, Add, Mul, Add,
//   in the library's order of float operations;
//   each layer: Concat of the layers it reads (one, or every earlier one in a shortcut or
//   cascade-grown network), MatMul by its weights (absent connections of a sparse network as
//   zeros) and Add of its bias (the weights from the neurons that hold 1); then each run of
//   neurons with one activation function (Slice, when a layer has several): Mul by the
//   steepness, the library's clipping of that product to +-150 / steepness (Clip, or Where for
//   steepnesses that differ or are not positive), and the function as operators (OnnxFunction);
//   output "output" [N, outputs], descaled as the library does.
// The answers differ from the library's only by the runtime's summation order and its own exp,
// tanh, sin and cos; the names and the network's set-up travel in metadata_props (tovrim.*).

#include "BroxFann.h"
#include "DataNames.h"

#include <optional>
#include <string>

struct TOnnxExportOptions {
    std::string source;  // what the model's doc string names as the network it was made from
    std::optional<TDataNames> names;
};

// The model's metadata keys.
inline constexpr const char* OnnxNamesKey = "tovrim.names";  // the side-car's text (DataNames.h)
inline constexpr const char* OnnxLayoutKey = "tovrim.layout";
inline constexpr const char* OnnxFunctionsKey = "tovrim.functions";
inline constexpr const char* OnnxTrainingKey = "tovrim.training";
inline constexpr int OnnxOpset = 17;
inline constexpr int OnnxIrVersion = 8;

// The model's bytes. Raises Exception for a network whose run reads a neuron before computing it
// and for a model that the checker refuses.
std::string OnnxModel(const TBroxFann& network, const TOnnxExportOptions& options);
