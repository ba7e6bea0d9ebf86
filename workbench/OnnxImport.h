#pragma once
// An ONNX model of a shape that maps onto the library's networks, as the library's network file.
//
// What maps, read from the model's output back to its input:
//   an optional Identity, and the output descaling that export --onnx writes (Sub, Div, Sub 1,
//   Mul, Add by constants): the network's stored scaling, with the input scaling before the first
//   layer (Sub, Div, Add 1, Mul, Add);
//   layers of dense sums: MatMul by a constant and Add of a constant bias (either order), Gemm
//   (alpha and beta 1, transB 0 or 1), or MatMul alone; each reading the layer before, or in a
//   shortcut network the Concat of every layer before it in order;
//   on each sum, optionally Mul by a constant (the steepness) and the library's clipping of it
//   (Clip, or the Where form, at +-150 / steepness), then one element-wise function of the
//   library for the whole layer: Sigmoid (of the sum times 2, or of the sum), Tanh, Clip to 0..1
//   or -1..1, Where(x < 0) thresholds, the gaussian, elliot, sin and cos forms that export --onnx
//   writes, or none (linear).
// The steepness is the Mul's times what the function form implies (Sigmoid of the sum alone is
// the library's sigmoid at half the steepness). Where the model does not clip and the function
// does not reach its limit by the library's clipping point (linear, elliot, sin, cos), weights are
// multiplied and the steepness divided by 2^24, which gives the same products in float and moves
// that point out to +-150 * 2^24 / steepness.
// Everything else is refused naming the operator or shape, as is a file that is no sound model
// (read whole only below MaxOnnxBytes, checked by the ONNX checker before it is read further).

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

inline constexpr std::size_t MaxOnnxBytes = 256u << 20;

struct TOnnxImport {
    std::string network;              // the library's network file
    std::optional<std::string> names;  // the side-car's text, where the model carries names
    std::uint32_t numInput = 0, numOutput = 0;
};

// Raises Exception naming what does not map or what is wrong with the file.
TOnnxImport ImportOnnx(const QString& path);
