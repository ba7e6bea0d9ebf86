// TBroxFann itself: creation with the defaults, copies, runs, the structure and the settings. Its
// other jobs have files of their own: BroxFannFiles, BroxFannTraining, BroxFannTesting,
// BroxFannScaling.

#include "BroxFann.h"

#include "BroxFannLibrary.h"
#include "LibraryRandom.h"
#include "Translation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <vector>

namespace {

// The library divides by layer sizes and counts connections in 32 bits: a layer of 0 neurons
// kills the process and a count past 2^32 silently wraps into a wrong network.
void CheckLayerSizes(std::span<const std::uint32_t> sizes)
{
    if (sizes.size() > std::numeric_limits<std::uint32_t>::max())
        throw Exception(Tr("BroxFann", "レイヤーが多すぎます"));
    if (std::find(sizes.begin(), sizes.end(), 0u) != sizes.end())
        throw Exception(Tr("BroxFann", "ニューロン数が0のレイヤーは作れません"));
    std::uint64_t connections = 0;
    for (std::size_t l = 1; l < sizes.size(); ++l) {
        // Each neuron of a layer is fed by every neuron of the layer before and its bias.
        const std::uint64_t layer = (std::uint64_t{sizes[l - 1]} + 1) * sizes[l];
        connections += layer;
        if (connections > std::numeric_limits<std::uint32_t>::max())
            throw Exception(Tr("BroxFann", "結合数が多すぎます"));
    }
}

// The library cannot differentiate the threshold function: training through one reports an
// error for every sample of every epoch (leaking its text each time) and never fails.
bool HasUntrainableNeuron(PFann ann)
{
    const std::uint32_t layers = fann_get_num_layers(ann);
    std::vector<std::uint32_t> neurons(layers), bias(layers);
    fann_get_layer_array(ann, neurons.data());
    fann_get_bias_array(ann, bias.data());
    for (std::uint32_t l = 1; l < layers; ++l)
        for (std::uint32_t n = 0; n < neurons[l] + bias[l]; ++n)
            switch (fann_get_activation_function(ann, static_cast<int>(l), static_cast<int>(n))) {
            // Steps with no slope: the library has no derivative to train them by.
            case FANN_THRESHOLD:
            case FANN_THRESHOLD_SYMMETRIC: return true;
            default: break;
            }
    return false;
}

} // namespace

TGeneratorLock::TGeneratorLock(std::optional<unsigned> seed)
{
    static std::mutex generator;
    FHeld = std::unique_lock<std::mutex>(generator);
    if (seed) std::srand(*seed);
}

void SilenceLibrary(PFann ann)
{
    fann_set_error_log(reinterpret_cast<struct fann_error*>(ann), nullptr);
}

void SilenceLibraryDefaultLog()
{
    static std::once_flag silenced;
    std::call_once(silenced, [] { fann_set_error_log(nullptr, nullptr); });
}

PFann CopyFann(PFann ann)
{
    const PFann copy = fann_copy(ann);
    if (copy) {
        std::free(copy->cascade_candidate_scores);
        copy->cascade_candidate_scores = nullptr;
        // The library's copy leaves its own default algorithm (RPROP) in place of the network's:
        // a kept best network would be saved with another algorithm than it trained with.
        fann_set_training_algorithm(copy, fann_get_training_algorithm(ann));
    }
    return copy;
}

void RaiseUntrainable()
{
    throw Exception(Tr("BroxFann", "学習できません: 学習に使えない活性化関数があります (FANN エラー 12)"));
}

TBroxFann::TBroxFann(std::span<const std::uint32_t> NeuronNumInLayer, float ConnectionRate,
                     std::optional<unsigned> seed)
{
    if (NeuronNumInLayer.size() < 2) throw Exception(Tr("BroxFann", "２レイヤー以上が必要です"));
    CheckLayerSizes(NeuronNumInLayer);
    // The library turns a negative rate into an unsigned count: some rates kill the process,
    // others give no network.
    if (ConnectionRate < 0.0f) throw Exception(Tr("BroxFann", "結合率が負です"));

    FConnectionRate = ConnectionRate;
    SilenceLibraryDefaultLog();
    const auto LayerNum = static_cast<unsigned>(NeuronNumInLayer.size());
    {
        // The creation reseeds the C generator and draws the starting weights (and a sparse
        // network's connections).
        const TGeneratorLock drawing;
        // NaN compares false, so it makes a fully connected network too.
        FFann.reset(FConnectionRate < 1.0f
                        ? fann_create_sparse_array(FConnectionRate, LayerNum, NeuronNumInLayer.data())
                        : fann_create_standard_array(LayerNum, NeuronNumInLayer.data()));
    }
    Start(NeuronNumInLayer, seed);
}

TBroxFann::TBroxFann(TShortcut, std::span<const std::uint32_t> NeuronNumInLayer, std::optional<unsigned> seed)
{
    if (NeuronNumInLayer.size() < 2) throw Exception(Tr("BroxFann", "２レイヤー以上が必要です"));
    CheckLayerSizes(NeuronNumInLayer);
    FConnectionRate = 1.0f;
    SilenceLibraryDefaultLog();
    {
        const TGeneratorLock drawing;
        FFann.reset(fann_create_shortcut_array(static_cast<unsigned>(NeuronNumInLayer.size()), NeuronNumInLayer.data()));
    }
    Start(NeuronNumInLayer, seed);
}

void TBroxFann::Start(std::span<const std::uint32_t> NeuronNumInLayer, std::optional<unsigned> seed)
{
    if (!FFann) throw Exception(Tr("BroxFann", "ネットワークを作成できません"));
    FLearningRate = 0.7f;
    FLearningMomentum = 0.0f;
    FActivationFunctionHidden = TFann_activationfunc_enum::FANN_SIGMOID;
    FActivationFunctionOutput = TFann_activationfunc_enum::FANN_SIGMOID;
    FTrainingAlgorithm = TFann_train_enum::FANN_TRAIN_RPROP;
    SilenceLibrary(FFann.get());
    FInputsNeeded = NeuronNumInLayer.front();
    FNumOutput = NeuronNumInLayer.back();
    FOutputsNeeded = FNumOutput;

    PFann ann = FFann.get();
    {
        // The library reseeds the C generator inside every creation, so a seed must come here.
        const TGeneratorLock drawing(seed);
        fann_randomize_weights(ann, -0.5f, 0.5f);
    }
    fann_set_learning_rate(ann, FLearningRate);
    fann_set_learning_momentum(ann, FLearningMomentum);
    fann_set_activation_steepness_hidden(ann, 0.5f);
    fann_set_activation_steepness_output(ann, 0.5f);
    fann_set_activation_function_hidden(ann, static_cast<fann_activationfunc_enum>(FActivationFunctionHidden));
    fann_set_activation_function_output(ann, static_cast<fann_activationfunc_enum>(FActivationFunctionOutput));
    fann_set_training_algorithm(ann, static_cast<fann_train_enum>(FTrainingAlgorithm));
    ResetMse();
}

TBroxFann::TBroxFann(const QString& FileName)
{
    LoadFromFile(FileName);
}

TBroxFann::~TBroxFann() = default;

float TBroxFann::GetMSE() const
{
    return fann_get_MSE(FFann.get());
}

void TBroxFann::ResetMse()
{
    fann_reset_MSE(FFann.get());
}

std::unique_ptr<TBroxFann> TBroxFann::Copy() const
{
    std::unique_ptr<TBroxFann> copy(new TBroxFann);
    SilenceLibraryDefaultLog();
    copy->FFann.reset(CopyFann(FFann.get()));
    if (!copy->FFann) throw Exception(Tr("BroxFann", "ネットワークを作成できません"));
    SilenceLibrary(copy->FFann.get());
    // The library copies the callback of a training that runs now: the copy trains with none.
    fann_set_callback(copy->FFann.get(), nullptr);
    fann_set_user_data(copy->FFann.get(), nullptr);
    copy->FConnectionRate = FConnectionRate;
    copy->FLearningRate = FLearningRate;
    copy->FLearningMomentum = FLearningMomentum;
    copy->FActivationFunctionHidden = FActivationFunctionHidden;
    copy->FActivationFunctionOutput = FActivationFunctionOutput;
    copy->FTrainingAlgorithm = FTrainingAlgorithm;
    copy->FInputsNeeded = FInputsNeeded;
    copy->FOutputsNeeded = FOutputsNeeded;
    copy->FNumOutput = FNumOutput;
    if (FScaled) copy->StartScaling();
    return copy;
}

bool TBroxFann::IsShortcut() const
{
    return fann_get_network_type(FFann.get()) == FANN_NETTYPE_SHORTCUT;
}

void TBroxFann::Run(std::span<const float> Inputs, std::span<float> Outputs)
{
    if (Inputs.size() < FInputsNeeded) throw ERangeError();
    const float* out_array =
        FScaled ? RunScaled(Inputs) : fann_run(FFann.get(), const_cast<float*>(Inputs.data()));
    // Never past the network's output values, nor past the copy's bound.
    const std::size_t available = std::min<std::size_t>(FNumOutput, Fann_Type_Array_Length);
    std::copy_n(out_array, std::min(Outputs.size(), available), Outputs.begin());
    if (Outputs.size() > available) throw ERangeError();
}

const float* TBroxFann::RunScaled(std::span<const float> Inputs)
{
    PFann ann = FFann.get();
    std::copy_n(Inputs.begin(), FScaledInputs.size(), FScaledInputs.begin());
    fann_scale_input(ann, FScaledInputs.data());
    const float* out = fann_run(ann, FScaledInputs.data());
    std::copy_n(out, FScaledOutputs.size(), FScaledOutputs.begin());
    fann_descale_output(ann, FScaledOutputs.data());
    return FScaledOutputs.data();
}

void TBroxFann::CheckTrainable() const
{
    if (HasUntrainableNeuron(FFann.get())) RaiseUntrainable();
}

bool TBroxFann::IsFinite() const
{
    if (!std::isfinite(GetMSE())) return false;
    std::vector<TFann_Connection> connections(GetTotalConnections());
    GetConnectionArray(connections.data());
    return std::all_of(connections.begin(), connections.end(),
                       [](const TFann_Connection& c) { return std::isfinite(c.weight); });
}

std::uint32_t TBroxFann::GetNumInput() const
{
    return fann_get_num_input(FFann.get());
}

std::uint32_t TBroxFann::GetNumOutput() const
{
    return fann_get_num_output(FFann.get());
}

std::uint32_t TBroxFann::GetTotalConnections() const
{
    return fann_get_total_connections(FFann.get());
}

void TBroxFann::GetConnectionArray(PFann_Connection pcns) const
{
    fann_get_connection_array(FFann.get(), pcns);
}

std::uint32_t TBroxFann::GetNumLayers() const
{
    return fann_get_num_layers(FFann.get());
}

void TBroxFann::GetLayerArray(std::uint32_t* pc) const
{
    fann_get_layer_array(FFann.get(), pc);
}

void TBroxFann::GetBiasArray(std::uint32_t* pc) const
{
    fann_get_bias_array(FFann.get(), pc);
}

float TBroxFann::GetConnectionRate() const
{
    return fann_get_connection_rate(FFann.get());
}

TFann_activationfunc_enum TBroxFann::GetActivationFunction(std::uint32_t Layer, std::uint32_t Neuron) const
{
    // The library answers -1 for a neuron that it does not have (the input layer's included).
    if (Layer > static_cast<std::uint32_t>(std::numeric_limits<int>::max()) ||
        Neuron > static_cast<std::uint32_t>(std::numeric_limits<int>::max()))
        throw ERangeError();
    const int code =
        fann_get_activation_function(FFann.get(), static_cast<int>(Layer), static_cast<int>(Neuron));
    if (code < 0 || static_cast<std::size_t>(code) >= ActivationFunctionNames().size()) throw ERangeError();
    return static_cast<TFann_activationfunc_enum>(code);
}

float TBroxFann::GetActivationSteepness(std::uint32_t Layer, std::uint32_t Neuron) const
{
    // The steepness's own answer for a missing neuron, -1, is also a steepness: the function's
    // answer tells whether the neuron is there.
    GetActivationFunction(Layer, Neuron);
    return fann_get_activation_steepness(FFann.get(), static_cast<int>(Layer), static_cast<int>(Neuron));
}

std::uint32_t TBroxFann::GetTrainingAlgorithm() const
{
    return fann_get_training_algorithm(FFann.get());
}

void TBroxFann::SetLearningMomentum(float Value)
{
    FLearningMomentum = Value;
    fann_set_learning_momentum(FFann.get(), FLearningMomentum);
}

void TBroxFann::SetLearningRate(float Value)
{
    FLearningRate = Value;
    fann_set_learning_rate(FFann.get(), FLearningRate);
}

void TBroxFann::SetTrainingAlgorithm(TFann_train_enum Value)
{
    FTrainingAlgorithm = Value;
    fann_set_training_algorithm(FFann.get(), static_cast<fann_train_enum>(FTrainingAlgorithm));
}

void TBroxFann::SetActivationFunctionHidden(TFann_activationfunc_enum Value)
{
    FActivationFunctionHidden = Value;
    fann_set_activation_function_hidden(FFann.get(),
                                        static_cast<fann_activationfunc_enum>(FActivationFunctionHidden));
}

void TBroxFann::SetActivationFunctionOutput(TFann_activationfunc_enum Value)
{
    FActivationFunctionOutput = Value;
    fann_set_activation_function_output(FFann.get(),
                                        static_cast<fann_activationfunc_enum>(FActivationFunctionOutput));
}

TFann_errorfunc_enum TBroxFann::TrainErrorFunction() const
{
    return static_cast<TFann_errorfunc_enum>(fann_get_train_error_function(FFann.get()));
}

void TBroxFann::SetTrainErrorFunction(TFann_errorfunc_enum Value)
{
    fann_set_train_error_function(FFann.get(), static_cast<fann_errorfunc_enum>(Value));
}

void TBroxFann::RandomizeWeights(float Low, float High, std::optional<unsigned> seed)
{
    // Both ends finite and in order: the library would draw from any range it is given.
    if (!(std::isfinite(Low) && std::isfinite(High) && Low <= High))
        throw Exception(Tr("BroxFann", "重みの範囲 %1..%2 が正しくありません")
                            .arg(QString::number(Low), QString::number(High)));
    const TGeneratorLock drawing(seed);
    fann_randomize_weights(FFann.get(), Low, High);
}
