#include "FixedNetworkText.h"

#include "NetworkFileLayout.h"

#include <charconv>
#include <cstddef>
#include <limits>

namespace {

namespace Layout = NetworkFileLayout;

constexpr std::uint32_t MaxDecimalPoint = 30;

// The sigmoid functions (and their stepwise forms) are the ones whose fixed-point run divides by
// the steepness.
bool DividesBySteepness(std::uint32_t function)
{
    return function >= 3 && function <= 6;
}

class TCursor {
public:
    explicit TCursor(std::string_view text) : FText(text) {}

    // Names the line of the last field read, where a check after it fails.
    [[noreturn]] void Fail(std::string_view field, std::string_view what) const
    {
        throw EFixedNetworkText("line " + std::to_string(FFieldLine) + ": " + std::string(field) + ": " +
                                std::string(what));
    }

    void Expect(std::string_view literal, std::string_view field)
    {
        FFieldLine = FLine;
        if (FText.substr(FAt, literal.size()) != literal) Fail(field, "not the layout of a fixed-point network");
        for (const char c : literal)
            if (c == '\n') ++FLine;
        FAt += literal.size();
    }

    template <typename T>
    T Integer(std::string_view field)
    {
        FFieldLine = FLine;
        T value{};
        const char* begin = FText.data() + FAt;
        const auto [end, ec] = std::from_chars(begin, FText.data() + FText.size(), value);
        if (ec == std::errc::result_out_of_range) Fail(field, "the number is out of range");
        if (ec != std::errc{} || end == begin || (*begin == '+')) Fail(field, "not an integer");
        FAt += static_cast<std::size_t>(end - begin);
        return value;
    }

    std::uint32_t Unsigned(std::string_view field) { return Integer<std::uint32_t>(field); }

    // A number of the library's fixed-point type, an int, as the library writes one: with its
    // sign, or (a steepness) as the unsigned number of its 32 bits; its reader takes both back.
    std::int32_t Signed(std::string_view field)
    {
        const std::int64_t value = Integer<std::int64_t>(field);
        if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::uint32_t>::max())
            Fail(field, "the number is out of range");
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }

    // A float as the C library prints one (%f, or the shortest text): digits with a point and an
    // exponent, or nan and inf with a sign; what its reader takes, nothing else.
    float Float(std::string_view field)
    {
        FFieldLine = FLine;
        std::size_t at = FAt;
        if (at < FText.size() && FText[at] == '-') ++at;
        for (const std::string_view word : {"nan", "inf"})
            if (FText.substr(at, word.size()) == word) {
                FAt = at + word.size();
                return word == "inf" ? std::numeric_limits<float>::infinity()
                                     : std::numeric_limits<float>::quiet_NaN();
            }
        float value = 0.0f;
        const char* begin = FText.data() + FAt;
        const auto [end, ec] = std::from_chars(begin, FText.data() + FText.size(), value);
        if (ec != std::errc{} || end == begin) Fail(field, "not a number");
        FAt += static_cast<std::size_t>(end - begin);
        return value;
    }

    // A line "key=value": the value as read reads it.
    template <typename Read>
    auto Key(std::string_view key, Read read)
    {
        Expect(std::string(key) + "=", key);
        const auto value = (this->*read)(key);
        Expect("\n", key);
        return value;
    }
    std::uint32_t Key(std::string_view key) { return Key(key, &TCursor::Unsigned); }
    float KeyFloat(std::string_view key) { return Key(key, &TCursor::Float); }
    std::int32_t KeySigned(std::string_view key) { return Key(key, &TCursor::Signed); }

    // Records of at least minBytes each: more than the rest of the text holds is refused before
    // anything is sized by the count.
    void Fits(std::uint64_t count, std::size_t minBytes, std::string_view field) const
    {
        if (count > (FText.size() - FAt) / minBytes) Fail(field, "the number is too large");
    }

    void ExpectEnd(std::string_view field)
    {
        FFieldLine = FLine;
        if (FAt != FText.size()) Fail(field, "text after the last connection");
    }

private:
    std::string_view FText;
    std::size_t FAt = 0;
    std::size_t FLine = 1, FFieldLine = 1;
};

} // namespace

TFixedNetworkText CheckFixedNetworkText(std::string_view text)
{
    TCursor t(text);
    TFixedNetworkText network;
    t.Expect("FANN_FIX_2.0\n", "FANN_FIX_2.0");
    network.decimalPoint = t.Key("decimal_point");
    if (network.decimalPoint > MaxDecimalPoint) t.Fail("decimal_point", "out of range");
    const std::uint32_t numLayers = t.Key(Layout::NumLayers);
    if (numLayers < 2) t.Fail(Layout::NumLayers, "at least two layers are needed");
    t.Fits(numLayers, 2, Layout::NumLayers);
    const auto code = [&](std::string_view key, std::uint32_t codes) {
        const std::uint32_t value = t.Key(key);
        if (value >= codes) t.Fail(key, "out of range");
        return value;
    };
    for (const Layout::TKey& key : Layout::HeaderKeys) switch (key.value) {
        case Layout::TValue::Count: t.Key(key.name); break;
        case Layout::TValue::Real: t.KeyFloat(key.name); break;
        case Layout::TValue::Number: t.KeySigned(key.name); break;
        case Layout::TValue::ConnectionRate:
            if (const float rate = t.KeyFloat(key.name); !(rate >= 0.0f && rate <= 1.0f)) t.Fail(key.name, "out of range");
            break;
        case Layout::TValue::NetworkType: network.networkType = code(key.name, Layout::NetworkTypes); break;
        case Layout::TValue::TrainingAlgorithm: code(key.name, Layout::TrainingCodes); break;
        case Layout::TValue::ErrorFunction: code(key.name, Layout::ErrorFunctions); break;
        case Layout::TValue::StopFunction: code(key.name, Layout::StopFunctions); break;
        }

    // The library sizes both lists by their counts; an empty one is a failed allocation to it.
    const std::uint32_t functions = t.Key(Layout::CascadeFunctionsCount);
    if (functions == 0) t.Fail(Layout::CascadeFunctionsCount, "out of range");
    t.Fits(functions, 2, Layout::CascadeFunctionsCount);
    t.Expect(std::string(Layout::CascadeFunctions) + "=", Layout::CascadeFunctions);
    for (std::uint32_t i = 0; i < functions; ++i) {
        if (t.Unsigned(Layout::CascadeFunctions) >= Layout::ActivationCodes)
            t.Fail(Layout::CascadeFunctions, "unknown activation function");
        t.Expect(" ", Layout::CascadeFunctions);
    }
    t.Expect("\n", Layout::CascadeFunctions);
    const std::uint32_t steepnesses = t.Key(Layout::CascadeSteepnessesCount);
    if (steepnesses == 0) t.Fail(Layout::CascadeSteepnessesCount, "out of range");
    t.Fits(steepnesses, 2, Layout::CascadeSteepnessesCount);
    t.Expect(std::string(Layout::CascadeSteepnesses) + "=", Layout::CascadeSteepnesses);
    for (std::uint32_t i = 0; i < steepnesses; ++i) {
        t.Signed(Layout::CascadeSteepnesses);
        t.Expect(" ", Layout::CascadeSteepnesses);
    }
    t.Expect("\n", Layout::CascadeSteepnesses);

    const bool shortcut = network.networkType == Layout::Shortcut;
    t.Expect(std::string(Layout::LayerSizes) + "=", Layout::LayerSizes);
    std::uint64_t totalNeurons = 0;
    for (std::uint32_t l = 0; l < numLayers; ++l) {
        network.layerSizes.push_back(t.Unsigned(Layout::LayerSizes));
        t.Expect(" ", Layout::LayerSizes);
        if (network.layerSizes.back() < (l == 0 || !shortcut ? 2u : 1u))
            t.Fail(Layout::LayerSizes, "a layer has no neurons");
        totalNeurons += network.layerSizes.back();
    }
    t.Expect("\n", Layout::LayerSizes);
    // "(0, 0, 0) " is the shortest record of a neuron.
    t.Fits(totalNeurons, 10, Layout::LayerSizes);
    network.numInput = network.layerSizes.front() - 1;
    network.numOutput = shortcut ? network.layerSizes.back() : network.layerSizes.back() - 1;

    // Each neuron's inputs are the neurons before it that the library's run reads by position:
    // the layer before (its bias included), or in a shortcut network every earlier layer.
    const std::string_view neurons = Layout::Neurons;
    t.Expect(std::string(neurons) + "=", neurons);
    std::uint64_t totalConnections = 0, before = 0;
    for (std::size_t l = 0; l < network.layerSizes.size(); ++l) {
        const std::uint64_t limit = l == 0 ? 0 : shortcut ? before : network.layerSizes[l - 1];
        for (std::uint32_t n = 0; n < network.layerSizes[l]; ++n) {
            t.Expect("(", neurons);
            const std::uint32_t inputs = t.Unsigned(Layout::NeuronInputs);
            if (inputs > limit) t.Fail(Layout::NeuronInputs, "more inputs than neurons before");
            t.Expect(", ", neurons);
            const std::uint32_t function = t.Unsigned(Layout::NeuronFunction);
            if (function >= Layout::ActivationCodes) t.Fail(Layout::NeuronFunction, "unknown activation function");
            t.Expect(", ", neurons);
            // The run divides the sigmoid tables by the steepness.
            if (t.Signed(Layout::NeuronSteepness) <= 0 && inputs > 0 && DividesBySteepness(function))
                t.Fail(Layout::NeuronSteepness, "a sigmoid's steepness must be positive");
            t.Expect(") ", neurons);
            totalConnections += inputs;
        }
        before += network.layerSizes[l];
    }
    t.Expect("\n", neurons);
    if (totalConnections > std::numeric_limits<std::uint32_t>::max()) t.Fail(Layout::NeuronInputs, "the number is too large");
    // "(0, 0) " is the shortest record of a connection.
    t.Fits(totalConnections, 7, Layout::NeuronInputs);

    const std::string_view connections = Layout::Connections;
    t.Expect(std::string(connections) + "=", connections);
    for (std::uint64_t c = 0; c < totalConnections; ++c) {
        t.Expect("(", connections);
        if (t.Unsigned(Layout::ConnectionFrom) >= totalNeurons) t.Fail(Layout::ConnectionFrom, "no such neuron");
        t.Expect(", ", connections);
        t.Signed(Layout::ConnectionWeight);
        t.Expect(") ", connections);
    }
    t.Expect("\n", connections);
    t.ExpectEnd("connections");
    return network;
}
