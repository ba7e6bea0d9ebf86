#include "NetworkFile.h"

#include "FannText.h"
#include "NetworkFileLayout.h"
#include "Translation.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace Layout = NetworkFileLayout;
using Layout::ActivationCodes;
using Layout::NetworkTypes;
using Layout::Shortcut;

// The fewest bytes that one neuron record takes: "(0,0,0)" in the current layout, a count and
// its separator in the older one.
constexpr std::size_t NeuronRecordBytes = 7;
constexpr std::size_t OldNeuronRecordBytes = 2;

class TNetworkReader {
public:
    explicit TNetworkReader(TFannText& text) : FText(text) {}

    // The layout of FANN_FLO_2.1 and FANN_FLO_2.0: one named field a line.
    void Current();
    // The older layout of FANN_FLO_1.1: the parameters on one line, then the layer sizes, the
    // neurons' input counts and the connections, all unnamed.
    void Old();

private:
    // "key=", where a line's value begins.
    void Expect(std::string_view key) { FText.Expect(std::string(key) + "=", key); }

    std::uint32_t Key(std::string_view key, std::uint32_t limit = 0)
    {
        Expect(key);
        const std::uint32_t value = FText.Unsigned(key);
        if (limit != 0 && value >= limit) FText.FailValue(key, TrS("NetworkFile", "範囲外の値です"));
        FText.SkipSpace();
        return value;
    }

    float KeyFloat(std::string_view key)
    {
        Expect(key);
        const float value = FText.AnyFloat(key);
        FText.SkipSpace();
        return value;
    }

    // A count of records that follow, each at least minBytes long: more than the rest of the
    // file can hold is refused before anything is sized by it.
    // A stream of unknown size is bounded by what arrives: nothing is sized by these counts.
    void Fits(std::uint64_t count, std::size_t minBytes, std::string_view field)
    {
        if (FText.SizeKnown() && count > FText.Remaining() / minBytes) FText.FailValue(field, TrS("NetworkFile", "数が大きすぎます"));
    }

    void LayerCount(std::uint32_t numLayers)
    {
        if (numLayers < 2) FText.FailValue(Layout::NumLayers, TrS("NetworkFile", "２レイヤー以上が必要です"));
        Fits(numLayers, 2, Layout::NumLayers);
    }

    // The library never writes a rate outside 0..1, nor one that is not a number.
    void ConnectionRate(float rate)
    {
        if (!(rate >= 0.0f && rate <= 1.0f)) FText.FailValue("connection_rate", TrS("NetworkFile", "範囲外の値です"));
    }

    void NetworkType(std::uint32_t type)
    {
        if (type >= NetworkTypes) FText.FailValue("network_type", TrS("NetworkFile", "範囲外の値です"));
        FNetworkType = type;
    }

    void ActivationFunction(std::string_view field)
    {
        if (FText.Unsigned(field) >= ActivationCodes) FText.FailValue(field, TrS("NetworkFile", "未知の活性化関数です"));
    }

    // Layer sizes count the bias neurons: one per layer in a layered network (the output
    // layer's unused), only the input layer's in a shortcut network.
    void LayerSizes(std::uint32_t numLayers, std::size_t neuronRecordBytes)
    {
        FSizes.clear();
        FTotalNeurons = 0;
        for (std::uint32_t l = 0; l < numLayers; ++l) {
            FSizes.push_back(FText.Unsigned(Layout::LayerSizes));
            const std::uint32_t fewest = l == 0 || FNetworkType != Shortcut ? 2 : 1;
            if (FSizes[l] < fewest) FText.FailValue(Layout::LayerSizes, TrS("NetworkFile", "ニューロン数が0のレイヤーがあります"));
            FTotalNeurons += FSizes[l];
        }
        FText.SkipSpace();
        if (FTotalNeurons > UINT32_MAX) FText.FailValue(Layout::LayerSizes, TrS("NetworkFile", "数が大きすぎます"));
        Fits(FTotalNeurons, neuronRecordBytes, Layout::LayerSizes);
    }

    std::uint32_t NumInput() const { return FSizes.front() - 1; }
    std::uint32_t NumOutput() const { return FNetworkType == Shortcut ? FSizes.back() : FSizes.back() - 1; }

    // Each neuron's inputs are the neurons before it that the library's run and training read
    // by position: in a layered network the previous layer (its bias included), in a shortcut
    // network every earlier layer. Input neurons have none, nor have a layered network's bias
    // neurons (the last of each layer), which the library sets to 1 and never runs. readNeuron(
    // limit) reads one neuron's record, its input count through Inputs(limit), and gives that count.
    struct TInputLimit {
        std::uint64_t most;
        bool bias;
    };
    template <typename ReadNeuron>
    void Neurons(ReadNeuron readNeuron)
    {
        FTotalConnections = 0;
        std::uint64_t before = 0;  // neurons in the layers before this one
        for (std::size_t l = 0; l < FSizes.size(); ++l) {
            const std::uint64_t limit = l == 0 ? 0 : FNetworkType == Shortcut ? before : FSizes[l - 1];
            for (std::uint32_t n = 0; n < FSizes[l]; ++n) {
                const bool bias = l > 0 && FNetworkType != Shortcut && n + 1 == FSizes[l];
                FTotalConnections += readNeuron(TInputLimit{bias ? 0 : limit, bias});
            }
            before += FSizes[l];
        }
        if (FTotalConnections > UINT32_MAX) FText.FailValue(Layout::NeuronInputs, TrS("NetworkFile", "数が大きすぎます"));
    }

    std::uint32_t Inputs(TInputLimit limit)
    {
        const std::uint32_t inputs = FText.Unsigned(Layout::NeuronInputs);
        if (inputs > limit.most)
            FText.FailValue(Layout::NeuronInputs, limit.bias ? TrS("NetworkFile", "バイアスニューロンに入力があります")
                                                     : TrS("NetworkFile", "入力数が前のレイヤーのニューロン数を超えています"));
        return inputs;
    }

    // One record per connection: the neuron it comes from, which must exist, and its weight.
    // separator is what stands between the two.
    void Connections(std::string_view separator, std::string_view record)
    {
        for (std::uint64_t c = 0; c < FTotalConnections; ++c) {
            FText.Expect("(", record);
            if (FText.Unsigned(Layout::ConnectionFrom) >= FTotalNeurons)
                FText.FailValue(Layout::ConnectionFrom, TrS("NetworkFile", "存在しないニューロンです"));
            FText.Expect(separator, record);
            FText.AnyFloat(Layout::ConnectionWeight);
            FText.Expect(") ", record);
        }
    }

    TFannText& FText;
    std::uint32_t FNetworkType = 0;
    std::vector<std::uint32_t> FSizes;
    std::uint64_t FTotalNeurons = 0;
    std::uint64_t FTotalConnections = 0;
};

void TNetworkReader::Current()
{
    const std::uint32_t numLayers = Key(Layout::NumLayers);
    LayerCount(numLayers);
    for (const Layout::TKey& key : Layout::HeaderKeys) switch (key.value) {
        case Layout::TValue::Count: Key(key.name); break;
        case Layout::TValue::Real:
        case Layout::TValue::Number: KeyFloat(key.name); break;
        case Layout::TValue::ConnectionRate: ConnectionRate(KeyFloat(key.name)); break;
        case Layout::TValue::NetworkType: NetworkType(Key(key.name)); break;
        case Layout::TValue::TrainingAlgorithm:
            if (Key(key.name) >= Layout::TrainingCodes) FText.FailValue(key.name, TrS("NetworkFile", "未知の学習アルゴリズムです"));
            break;
        case Layout::TValue::ErrorFunction: Key(key.name, Layout::ErrorFunctions); break;
        case Layout::TValue::StopFunction: Key(key.name, Layout::StopFunctions); break;
        }

    // The library sizes both lists by their counts before reading them; an empty list is a
    // failed allocation to it.
    const std::uint32_t functions = Key(Layout::CascadeFunctionsCount);
    if (functions == 0) FText.FailValue(Layout::CascadeFunctionsCount, TrS("NetworkFile", "範囲外の値です"));
    Fits(functions, 2, Layout::CascadeFunctionsCount);
    Expect(Layout::CascadeFunctions);
    for (std::uint32_t i = 0; i < functions; ++i) ActivationFunction(Layout::CascadeFunctions);
    FText.SkipSpace();
    const std::uint32_t steepnesses = Key(Layout::CascadeSteepnessesCount);
    if (steepnesses == 0) FText.FailValue(Layout::CascadeSteepnessesCount, TrS("NetworkFile", "範囲外の値です"));
    Fits(steepnesses, 2, Layout::CascadeSteepnessesCount);
    Expect(Layout::CascadeSteepnesses);
    for (std::uint32_t i = 0; i < steepnesses; ++i) FText.AnyFloat(Layout::CascadeSteepnesses);
    FText.SkipSpace();

    Expect(Layout::LayerSizes);
    LayerSizes(numLayers, NeuronRecordBytes);

    // Optional in files of 2.0; scaling holds one value per input and per output in each list.
    if (FText.StartsWith(std::string(Layout::ScaleIncluded) + "=")) {
        const std::uint32_t scaled = FText.Unsigned(Layout::ScaleIncluded);
        if (scaled > 1) FText.FailValue(Layout::ScaleIncluded, TrS("NetworkFile", "範囲外の値です"));
        FText.SkipSpace();
        if (scaled == 1) {
            for (std::size_t i = 0; i < Layout::ScaleLists.size(); ++i) {
                const std::string_view list = Layout::ScaleLists[i];
                Expect(list);
                const std::uint32_t count = i < 4 ? NumInput() : NumOutput();
                for (std::uint32_t k = 0; k < count; ++k) FText.AnyFloat(list);
                FText.SkipSpace();
            }
        }
    }

    Expect(Layout::Neurons);
    Neurons([&](TInputLimit limit) {
        FText.Expect("(", Layout::Neurons);
        const std::uint32_t inputs = Inputs(limit);
        FText.Expect(", ", Layout::Neurons);
        ActivationFunction(Layout::NeuronFunction);
        FText.Expect(", ", Layout::Neurons);
        FText.AnyFloat(Layout::NeuronSteepness);
        FText.Expect(") ", Layout::Neurons);
        return inputs;
    });

    Expect(Layout::Connections);
    Connections(", ", Layout::Connections);
}

void TNetworkReader::Old()
{
    // The library reads the parameters in this order and then sets every hidden and every
    // output neuron to the two activation functions and steepnesses; the training parameters
    // keep its defaults.
    const std::uint32_t numLayers = FText.Unsigned("num_layers");
    LayerCount(numLayers);
    FText.AnyFloat("learning_rate");
    ConnectionRate(FText.AnyFloat("connection_rate"));
    NetworkType(FText.Unsigned("network_type"));
    ActivationFunction("activation_function_hidden");
    ActivationFunction("activation_function_output");
    FText.AnyFloat("activation_steepness_hidden");
    FText.AnyFloat("activation_steepness_output");
    FText.SkipSpace();

    LayerSizes(numLayers, OldNeuronRecordBytes);
    Neurons([&](TInputLimit limit) { return Inputs(limit); });
    FText.SkipSpace();
    Connections(" ", "connections (connected_to_neuron weight)");
}

} // namespace

void CheckNetworkFile(const QString& FileName, const std::function<void(std::string_view)>& copy)
{
    // A CR at a chunk's end waits for the next byte.
    bool heldCR = false;
    std::string lf;
    TFannText::TSink sink;
    if (copy)
        sink = [&](std::string_view bytes) {
            lf.clear();
            if (heldCR && !bytes.starts_with('\n')) lf += '\r';
            heldCR = bytes.ends_with('\r');
            if (heldCR) bytes.remove_suffix(1);
            for (std::size_t start = 0; start < bytes.size();) {
                const std::size_t cr = bytes.find("\r\n", start);
                const std::size_t end = cr == std::string_view::npos ? bytes.size() : cr;
                lf.append(bytes.substr(start, end - start));
                start = cr == std::string_view::npos ? end : cr + 1;
            }
            copy(lf);
        };
    TFannText text(FileName, TrS("NetworkFile", "ネットワークファイルを読み込めません"), std::move(sink));
    TNetworkReader reader(text);

    // The library compares the first 13 bytes and then reads on directly after them.
    if (text.StartsWith("FANN_FLO_2.1\n") || text.StartsWith("FANN_FLO_2.0\n") ||
        text.StartsWith("FANN_FLO_2.1\r\n") || text.StartsWith("FANN_FLO_2.0\r\n"))
        reader.Current();
    else if (text.StartsWith("FANN_FLO_1.1\n") || text.StartsWith("FANN_FLO_1.1\r\n"))
        reader.Old();
    else
        text.FailValue("FANN_FLO_2.1", TrS("NetworkFile", "ネットワークファイルの形式ではありません"));
    text.ExpectEnd();
    if (heldCR) copy("\r");
}
