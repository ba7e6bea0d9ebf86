#include "NetworkFile.h"

#include "FannText.h"
#include "Translation.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The library's codes: activation functions FANN_LINEAR..FANN_COS, training algorithms
// FANN_TRAIN_INCREMENTAL..FANN_TRAIN_SARPROP, network types layered and shortcut, error
// functions linear and tanh, stop functions MSE and bit.
constexpr std::uint32_t ActivationCodes = 18;
constexpr std::uint32_t TrainingCodes = 5;
constexpr std::uint32_t NetworkTypes = 2;
constexpr std::uint32_t ErrorFunctions = 2;
constexpr std::uint32_t StopFunctions = 2;
constexpr std::uint32_t Shortcut = 1;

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
    std::uint32_t Key(std::string_view key, std::uint32_t limit = 0)
    {
        FText.Expect(std::string(key) + "=", key);
        const std::uint32_t value = FText.Unsigned(key);
        if (limit != 0 && value >= limit) FText.FailValue(key, TrS("NetworkFile", "範囲外の値です"));
        FText.SkipSpace();
        return value;
    }

    float KeyFloat(std::string_view key)
    {
        FText.Expect(std::string(key) + "=", key);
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
        if (numLayers < 2) FText.FailValue("num_layers", TrS("NetworkFile", "２レイヤー以上が必要です"));
        Fits(numLayers, 2, "num_layers");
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
            FSizes.push_back(FText.Unsigned("layer_sizes"));
            const std::uint32_t fewest = l == 0 || FNetworkType != Shortcut ? 2 : 1;
            if (FSizes[l] < fewest) FText.FailValue("layer_sizes", TrS("NetworkFile", "ニューロン数が0のレイヤーがあります"));
            FTotalNeurons += FSizes[l];
        }
        FText.SkipSpace();
        if (FTotalNeurons > UINT32_MAX) FText.FailValue("layer_sizes", TrS("NetworkFile", "数が大きすぎます"));
        Fits(FTotalNeurons, neuronRecordBytes, "layer_sizes");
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
        if (FTotalConnections > UINT32_MAX) FText.FailValue("num_inputs", TrS("NetworkFile", "数が大きすぎます"));
    }

    std::uint32_t Inputs(TInputLimit limit)
    {
        const std::uint32_t inputs = FText.Unsigned("num_inputs");
        if (inputs > limit.most)
            FText.FailValue("num_inputs", limit.bias ? TrS("NetworkFile", "バイアスニューロンに入力があります")
                                                     : TrS("NetworkFile", "入力数が前のレイヤーのニューロン数を超えています"));
        return inputs;
    }

    // One record per connection: the neuron it comes from, which must exist, and its weight.
    // separator is what stands between the two.
    void Connections(std::string_view separator, std::string_view record)
    {
        for (std::uint64_t c = 0; c < FTotalConnections; ++c) {
            FText.Expect("(", record);
            if (FText.Unsigned("connected_to_neuron") >= FTotalNeurons)
                FText.FailValue("connected_to_neuron", TrS("NetworkFile", "存在しないニューロンです"));
            FText.Expect(separator, record);
            FText.AnyFloat("weight");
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
    const std::uint32_t numLayers = Key("num_layers");
    LayerCount(numLayers);
    KeyFloat("learning_rate");
    ConnectionRate(KeyFloat("connection_rate"));
    NetworkType(Key("network_type"));
    KeyFloat("learning_momentum");
    if (Key("training_algorithm") >= TrainingCodes)
        FText.FailValue("training_algorithm", TrS("NetworkFile", "未知の学習アルゴリズムです"));
    Key("train_error_function", ErrorFunctions);
    Key("train_stop_function", StopFunctions);
    for (const char* key : {"cascade_output_change_fraction", "quickprop_decay", "quickprop_mu",
                            "rprop_increase_factor", "rprop_decrease_factor", "rprop_delta_min",
                            "rprop_delta_max", "rprop_delta_zero"})
        KeyFloat(key);
    Key("cascade_output_stagnation_epochs");
    KeyFloat("cascade_candidate_change_fraction");
    for (const char* key : {"cascade_candidate_stagnation_epochs", "cascade_max_out_epochs",
                            "cascade_min_out_epochs", "cascade_max_cand_epochs", "cascade_min_cand_epochs",
                            "cascade_num_candidate_groups"})
        Key(key);
    for (const char* key : {"bit_fail_limit", "cascade_candidate_limit", "cascade_weight_multiplier"})
        KeyFloat(key);

    // The library sizes both lists by their counts before reading them; an empty list is a
    // failed allocation to it.
    const std::uint32_t functions = Key("cascade_activation_functions_count");
    if (functions == 0) FText.FailValue("cascade_activation_functions_count", TrS("NetworkFile", "範囲外の値です"));
    Fits(functions, 2, "cascade_activation_functions_count");
    FText.Expect("cascade_activation_functions=", "cascade_activation_functions");
    for (std::uint32_t i = 0; i < functions; ++i) ActivationFunction("cascade_activation_functions");
    FText.SkipSpace();
    const std::uint32_t steepnesses = Key("cascade_activation_steepnesses_count");
    if (steepnesses == 0) FText.FailValue("cascade_activation_steepnesses_count", TrS("NetworkFile", "範囲外の値です"));
    Fits(steepnesses, 2, "cascade_activation_steepnesses_count");
    FText.Expect("cascade_activation_steepnesses=", "cascade_activation_steepnesses");
    for (std::uint32_t i = 0; i < steepnesses; ++i) FText.AnyFloat("cascade_activation_steepnesses");
    FText.SkipSpace();

    FText.Expect("layer_sizes=", "layer_sizes");
    LayerSizes(numLayers, NeuronRecordBytes);

    // Optional in files of 2.0; scaling holds one value per input and per output in each list.
    if (FText.StartsWith("scale_included=")) {
        const std::uint32_t scaled = FText.Unsigned("scale_included");
        if (scaled > 1) FText.FailValue("scale_included", TrS("NetworkFile", "範囲外の値です"));
        FText.SkipSpace();
        if (scaled == 1) {
            const std::array<std::string, 8> lists{"scale_mean_in",  "scale_deviation_in",  "scale_new_min_in",
                                                   "scale_factor_in", "scale_mean_out", "scale_deviation_out",
                                                   "scale_new_min_out", "scale_factor_out"};
            for (std::size_t i = 0; i < lists.size(); ++i) {
                FText.Expect(lists[i] + "=", lists[i]);
                const std::uint32_t count = i < 4 ? NumInput() : NumOutput();
                for (std::uint32_t k = 0; k < count; ++k) FText.AnyFloat(lists[i]);
                FText.SkipSpace();
            }
        }
    }

    const std::string_view neurons = "neurons (num_inputs, activation_function, activation_steepness)";
    FText.Expect(std::string(neurons) + "=", neurons);
    Neurons([&](TInputLimit limit) {
        FText.Expect("(", neurons);
        const std::uint32_t inputs = Inputs(limit);
        FText.Expect(", ", neurons);
        ActivationFunction("activation_function");
        FText.Expect(", ", neurons);
        FText.AnyFloat("activation_steepness");
        FText.Expect(") ", neurons);
        return inputs;
    });

    const std::string_view connections = "connections (connected_to_neuron, weight)";
    FText.Expect(std::string(connections) + "=", connections);
    Connections(", ", connections);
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
