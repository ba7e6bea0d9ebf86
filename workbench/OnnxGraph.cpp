/*
 * Builds an ONNX graph by appending nodes and initializers to a GraphProto that TOnnxGraph holds
 * by reference. Each helper returns the name of the value it made, so callers feed one call's
 * result into the next. Unique keeps a counter per stem, and every generated name passes through
 * it. Float and Double keep one initializer per bit pattern, so a repeated constant reuses its
 * first name. Describe writes the doc strings of input 0 and output 0, so Input and Output must
 * have been called before it.
 */
#include "OnnxGraph.h"

#include <bit>
#include <cstring>

namespace {

// The first dimension is the symbolic "N", so the model takes any number of samples; only the
// column count is fixed.
void FloatMatrix(onnx::ValueInfoProto& info, const std::string& name, std::uint32_t columns)
{
    info.set_name(name);
    auto* tensor = info.mutable_type()->mutable_tensor_type();
    tensor->set_elem_type(onnx::TensorProto::FLOAT);
    tensor->mutable_shape()->add_dim()->set_dim_param("N");
    tensor->mutable_shape()->add_dim()->set_dim_value(columns);
}

// Joins with ", " between names; an empty list gives an empty string.
std::string Listed(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

} // namespace

// ONNX raw_data is little-endian, and the float, double and int64 initializers below copy the
// machine's bytes directly, so any other byte order is refused at compile time.
static_assert(std::endian::native == std::endian::little, "raw tensor data is little-endian, as the machine's floats");

void TOnnxGraph::Input(const std::string& name, std::uint32_t columns)
{
    FloatMatrix(*FGraph.add_input(), name, columns);
}

// The Identity gives the graph's output the requested name, whatever stem the computed value was
// made under.
void TOnnxGraph::Output(const std::string& value, const std::string& name, std::uint32_t columns)
{
    auto* node = FGraph.add_node();
    node->set_op_type("Identity");
    node->set_name(name);
    node->add_input(value);
    node->add_output(name);
    FloatMatrix(*FGraph.add_output(), name, columns);
}

// Uses input 0 and output 0, so Input and Output must come first; for class data the output's doc
// names the class column.
void TOnnxGraph::Describe(const TDataNames& names)
{
    FGraph.mutable_input(0)->set_doc_string("inputs: " + Listed(names.inputs));
    FGraph.mutable_output(0)->set_doc_string(
        (names.classes ? "classes of " + names.classColumn + " (one-hot): " : std::string("outputs: ")) +
        Listed(names.outputs));
}

// The first use of a stem returns the stem itself, and later uses add a counter: "layer1.sum",
// then "layer1.sum.1", then "layer1.sum.2".
std::string TOnnxGraph::Unique(const std::string& stem)
{
    const int n = FUsed[stem]++;
    return n == 0 ? stem : stem + "." + std::to_string(n);
}

// The node takes its name from its single output; every attribute is stored as an INT.
std::string TOnnxGraph::Node(const std::string& op, const std::vector<std::string>& inputs, const std::string& stem,
                             const std::vector<std::pair<std::string, std::int64_t>>& attributes)
{
    auto* node = FGraph.add_node();
    node->set_op_type(op);
    const std::string out = Unique(stem);
    node->set_name(out);
    for (const std::string& in : inputs) node->add_input(in);
    node->add_output(out);
    for (const auto& [name, value] : attributes) {
        auto* attribute = node->add_attribute();
        attribute->set_name(name);
        attribute->set_type(onnx::AttributeProto::INT);
        attribute->set_i(value);
    }
    return out;
}

// Keyed by bit pattern, so 0.0f and -0.0f get separate initializers. The tensor has no dims, which
// makes it a rank-0 scalar.
std::string TOnnxGraph::Float(float value)
{
    const auto bits = std::bit_cast<std::uint32_t>(value);
    auto& name = FFloats[bits];
    if (name.empty()) {
        auto* tensor = FGraph.add_initializer();
        name = Unique("constant");
        tensor->set_name(name);
        tensor->set_data_type(onnx::TensorProto::FLOAT);
        tensor->set_raw_data(std::string(reinterpret_cast<const char*>(&value), sizeof value));
    }
    return name;
}

// These tensors are never shared. Without dims the tensor is one-dimensional, with values.size()
// entries; given dims must multiply to that size.
std::string TOnnxGraph::Floats(const std::string& stem, const std::vector<float>& values,
                               std::vector<std::int64_t> dims)
{
    auto* tensor = FGraph.add_initializer();
    const std::string name = Unique(stem);
    tensor->set_name(name);
    tensor->set_data_type(onnx::TensorProto::FLOAT);
    if (dims.empty()) dims.push_back(static_cast<std::int64_t>(values.size()));
    for (const std::int64_t d : dims) tensor->add_dims(d);
    tensor->set_raw_data(std::string(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(float)));
    return name;
}

// Works like Float, in double, for the breakpoints and values of Stepwise.
std::string TOnnxGraph::Double(double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    auto& name = FDoubles[bits];
    if (name.empty()) {
        auto* tensor = FGraph.add_initializer();
        name = Unique("constant_double");
        tensor->set_name(name);
        tensor->set_data_type(onnx::TensorProto::DOUBLE);
        tensor->set_raw_data(std::string(reinterpret_cast<const char*>(&value), sizeof value));
    }
    return name;
}

// A one-dimensional int64 tensor, as Slice takes for its starts, ends and axes.
std::string TOnnxGraph::Int64s(const std::string& stem, const std::vector<std::int64_t>& values)
{
    auto* tensor = FGraph.add_initializer();
    const std::string name = Unique(stem);
    tensor->set_name(name);
    tensor->set_data_type(onnx::TensorProto::INT64);
    tensor->add_dims(static_cast<std::int64_t>(values.size()));
    tensor->set_raw_data(
        std::string(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(std::int64_t)));
    return name;
}

// Slice along axis 1, with begin and end given as tensors; for example, begin 2 and end 5 give
// columns 2, 3 and 4. Each call adds three new initializers.
std::string TOnnxGraph::Columns(const std::string& value, std::int64_t begin, std::int64_t end, const std::string& stem)
{
    return Node("Slice", {value, Int64s(stem + ".begin", {begin}), Int64s(stem + ".end", {end}),
                          Int64s(stem + ".axis", {1})},
                stem);
}

// Shape feeds ConstantOfShape, whose value attribute is a single float 0, so the zeros follow the
// runtime's N.
std::string TOnnxGraph::Zeros(const std::string& value, const std::string& stem)
{
    const std::string shape = Node("Shape", {value}, stem + ".shape");
    auto* node = FGraph.add_node();
    node->set_op_type("ConstantOfShape");
    const std::string out = Unique(stem);
    node->set_name(out);
    node->add_input(shape);
    node->add_output(out);
    auto* attribute = node->add_attribute();
    attribute->set_name("value");
    attribute->set_type(onnx::AttributeProto::TENSOR);
    auto* zero = attribute->mutable_t();
    zero->set_data_type(onnx::TensorProto::FLOAT);
    zero->add_dims(1);
    zero->add_float_data(0.0f);
    return out;
}

// Casting to double first keeps the comparisons and interpolation in double, and the single Cast
// back to float at the end is the only rounding.
std::string TOnnxGraph::Stepwise(const std::string& x, const TSteps& steps, const std::string& stem)
{
    const std::string s = Node("Cast", {x}, stem + ".double", {{"to", onnx::TensorProto::DOUBLE}});
    // From the last piece back: at or past the last breakpoint high, before each breakpoint the
    // piece that ends there, before the first low.
    std::string result = Double(steps.high);
    // Each pass wraps the result so far in Where(s < at[k], piece, result), and k = 0 becomes the
    // outermost test. For s in [at[2], at[3]), the tests at k = 0, 1 and 2 fail and the test at k
    // = 3 chooses piece 3, which runs from value[2] at at[2] to value[3] at at[3]. For s at or
    // beyond at[5], every test fails and high remains.
    for (int k = 5; k >= 0; --k) {
        std::string piece;
        if (k == 0) {
            piece = Double(steps.low);
        } else {
            // (value[k] - value[k-1]) * (s - at[k-1]) / (at[k] - at[k-1]) + value[k-1]
            const std::string p = stem + ".piece" + std::to_string(k);
            const std::string offset = Node("Sub", {s, Double(steps.at[k - 1])}, p + ".offset");
            const std::string rise = Node("Mul", {Double(steps.value[k] - steps.value[k - 1]), offset}, p + ".rise");
            const std::string slope = Node("Div", {rise, Double(steps.at[k] - steps.at[k - 1])}, p + ".run");
            piece = Node("Add", {slope, Double(steps.value[k - 1])}, p);
        }
        const std::string before = Node("Less", {s, Double(steps.at[k])}, stem + ".before" + std::to_string(k));
        result = Node("Where", {before, piece, result}, stem + ".from" + std::to_string(k));
    }
    return Node("Cast", {result}, stem, {{"to", onnx::TensorProto::FLOAT}});
}
