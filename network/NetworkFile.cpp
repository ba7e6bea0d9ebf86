#include "NetworkFile.h"

#include "FannText.h"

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

// The fewest bytes that one neuron record "(0,0,0)" and one connection record "(0,0)" take.
constexpr std::size_t NeuronRecordBytes = 7;

class TNetworkReader {
public:
    explicit TNetworkReader(TFannText& text) : t(text) {}

    std::uint32_t Key(std::string_view key, std::uint32_t limit = 0)
    {
        t.Expect(std::string(key) + "=", key);
        const std::uint32_t value = t.Unsigned(key);
        if (limit != 0 && value >= limit) t.FailValue(key, "範囲外の値です");
        t.SkipSpace();
        return value;
    }

    float KeyFloat(std::string_view key)
    {
        t.Expect(std::string(key) + "=", key);
        const float value = t.Float(key);
        t.SkipSpace();
        return value;
    }

    // A count of records that follow, each at least minBytes long: more than the rest of the
    // file can hold is refused before anything is sized by it.
    void Fits(std::uint64_t count, std::size_t minBytes, std::string_view field)
    {
        if (count > t.Remaining() / minBytes) t.FailValue(field, "数が大きすぎます");
    }

    TFannText& t;
};

} // namespace

TNetworkFile::TNetworkFile(const QString& FileName)
{
    TFannText t(FileName, "ネットワークファイルを読み込めません");
    TNetworkReader r(t);

    // The library compares the first 13 bytes and then reads on directly after them.
    if (!t.StartsWith("FANN_FLO_2.1\n") && !t.StartsWith("FANN_FLO_2.0\n"))
        t.FailValue("FANN_FLO_2.1", "ネットワークファイルの形式ではありません");

    const std::uint32_t numLayers = r.Key("num_layers");
    if (numLayers < 2) t.FailValue("num_layers", "２レイヤー以上が必要です");
    r.Fits(numLayers, 2, "num_layers");
    r.KeyFloat("learning_rate");
    const float connectionRate = r.KeyFloat("connection_rate");
    if (connectionRate < 0.0f || connectionRate > 1.0f) t.FailValue("connection_rate", "範囲外の値です");
    const std::uint32_t networkType = r.Key("network_type", NetworkTypes);
    r.KeyFloat("learning_momentum");
    if (r.Key("training_algorithm", 0) >= TrainingCodes)
        t.FailValue("training_algorithm", "未知の学習アルゴリズムです");
    r.Key("train_error_function", ErrorFunctions);
    r.Key("train_stop_function", StopFunctions);
    for (const char* key : {"cascade_output_change_fraction", "quickprop_decay", "quickprop_mu",
                            "rprop_increase_factor", "rprop_decrease_factor", "rprop_delta_min",
                            "rprop_delta_max", "rprop_delta_zero"})
        r.KeyFloat(key);
    r.Key("cascade_output_stagnation_epochs");
    r.KeyFloat("cascade_candidate_change_fraction");
    for (const char* key : {"cascade_candidate_stagnation_epochs", "cascade_max_out_epochs",
                            "cascade_min_out_epochs", "cascade_max_cand_epochs", "cascade_min_cand_epochs",
                            "cascade_num_candidate_groups"})
        r.Key(key);
    for (const char* key : {"bit_fail_limit", "cascade_candidate_limit", "cascade_weight_multiplier"})
        r.KeyFloat(key);

    // The library sizes both lists by their counts before reading them; an empty list is a
    // failed allocation to it.
    const std::uint32_t functions = r.Key("cascade_activation_functions_count");
    if (functions == 0) t.FailValue("cascade_activation_functions_count", "範囲外の値です");
    r.Fits(functions, 2, "cascade_activation_functions_count");
    t.Expect("cascade_activation_functions=", "cascade_activation_functions");
    for (std::uint32_t i = 0; i < functions; ++i)
        if (t.Unsigned("cascade_activation_functions") >= ActivationCodes)
            t.FailValue("cascade_activation_functions", "未知の活性化関数です");
    t.SkipSpace();
    const std::uint32_t steepnesses = r.Key("cascade_activation_steepnesses_count");
    if (steepnesses == 0) t.FailValue("cascade_activation_steepnesses_count", "範囲外の値です");
    r.Fits(steepnesses, 2, "cascade_activation_steepnesses_count");
    t.Expect("cascade_activation_steepnesses=", "cascade_activation_steepnesses");
    for (std::uint32_t i = 0; i < steepnesses; ++i) t.Float("cascade_activation_steepnesses");
    t.SkipSpace();

    // Layer sizes count the bias neurons: one per layer in a layered network (the output
    // layer's unused), only the input layer's in a shortcut network.
    t.Expect("layer_sizes=", "layer_sizes");
    std::vector<std::uint32_t> sizes(numLayers);
    std::uint64_t totalNeurons = 0;
    for (std::uint32_t l = 0; l < numLayers; ++l) {
        sizes[l] = t.Unsigned("layer_sizes");
        const std::uint32_t fewest = l == 0 || networkType != Shortcut ? 2 : 1;
        if (sizes[l] < fewest) t.FailValue("layer_sizes", "ニューロン数が0のレイヤーがあります");
        totalNeurons += sizes[l];
    }
    t.SkipSpace();
    if (totalNeurons > UINT32_MAX) t.FailValue("layer_sizes", "数が大きすぎます");
    r.Fits(totalNeurons, NeuronRecordBytes, "layer_sizes");
    const std::uint32_t numInput = sizes.front() - 1;
    const std::uint32_t numOutput = networkType == Shortcut ? sizes.back() : sizes.back() - 1;

    // Optional in files of 2.0; scaling holds one value per input and per output in each list.
    if (t.StartsWith("scale_included=")) {
        const std::uint32_t scaled = t.Unsigned("scale_included");
        if (scaled > 1) t.FailValue("scale_included", "範囲外の値です");
        t.SkipSpace();
        if (scaled == 1) {
            const std::array<std::string, 8> lists{"scale_mean_in",  "scale_deviation_in",  "scale_new_min_in",
                                                   "scale_factor_in", "scale_mean_out", "scale_deviation_out",
                                                   "scale_new_min_out", "scale_factor_out"};
            for (std::size_t i = 0; i < lists.size(); ++i) {
                t.Expect(lists[i] + "=", lists[i]);
                const std::uint32_t count = i < 4 ? numInput : numOutput;
                for (std::uint32_t k = 0; k < count; ++k) t.Float(lists[i]);
                t.SkipSpace();
            }
        }
    }

    // Each neuron's inputs are the neurons before it that the library's run and training read
    // by position: in a layered network the previous layer (its bias included), in a shortcut
    // network every earlier layer. Input neurons have none.
    const std::string_view neurons = "neurons (num_inputs, activation_function, activation_steepness)";
    t.Expect(std::string(neurons) + "=", neurons);
    std::uint64_t totalConnections = 0;
    std::uint64_t before = 0;  // neurons in the layers before this one
    for (std::uint32_t l = 0; l < numLayers; ++l) {
        const std::uint64_t limit = l == 0 ? 0 : networkType == Shortcut ? before : sizes[l - 1];
        for (std::uint32_t n = 0; n < sizes[l]; ++n) {
            t.Expect("(", neurons);
            const std::uint32_t inputs = t.Unsigned("num_inputs");
            if (inputs > limit) t.FailValue("num_inputs", "入力数が前のレイヤーのニューロン数を超えています");
            t.Expect(", ", neurons);
            if (t.Unsigned("activation_function") >= ActivationCodes)
                t.FailValue("activation_function", "未知の活性化関数です");
            t.Expect(", ", neurons);
            t.Float("activation_steepness");
            t.Expect(") ", neurons);
            totalConnections += inputs;
        }
        before += sizes[l];
    }
    if (totalConnections > UINT32_MAX) t.FailValue("num_inputs", "数が大きすぎます");

    const std::string_view connections = "connections (connected_to_neuron, weight)";
    t.Expect(std::string(connections) + "=", connections);
    for (std::uint64_t c = 0; c < totalConnections; ++c) {
        t.Expect("(", connections);
        if (t.Unsigned("connected_to_neuron") >= totalNeurons)
            t.FailValue("connected_to_neuron", "存在しないニューロンです");
        t.Expect(", ", connections);
        t.Float("weight");
        t.Expect(") ", connections);
    }
    t.ExpectEnd();
    FBytes = t.TakeBytes();
}
