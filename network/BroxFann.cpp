#include "BroxFann.h"

#include "CNumericLocale.h"
#include "NetworkFile.h"
#include "TrainingDataFile.h"
#include "Translation.h"
#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

// Raised in two places, translated where it is raised.
const char* const Untrainable =
    QT_TRANSLATE_NOOP("TBroxFann", "学習できません: 学習に使えない活性化関数があります (FANN エラー 12)");

// The library divides by layer sizes and counts connections in 32 bits: a layer of 0 neurons
// kills the process and a count past 2^32 silently wraps into a wrong network.
void CheckLayerSizes(std::span<const std::uint32_t> sizes)
{
    if (sizes.size() > std::numeric_limits<std::uint32_t>::max())
        throw Exception(Tr("TBroxFann", "レイヤーが多すぎます"));
    if (std::find(sizes.begin(), sizes.end(), 0u) != sizes.end())
        throw Exception(Tr("TBroxFann", "ニューロン数が0のレイヤーは作れません"));
    std::uint64_t connections = 0;
    for (std::size_t l = 1; l < sizes.size(); ++l) {
        // Each neuron of a layer is fed by every neuron of the layer before and its bias.
        const std::uint64_t layer = (std::uint64_t{sizes[l - 1]} + 1) * sizes[l];
        connections += layer;
        if (connections > std::numeric_limits<std::uint32_t>::max())
            throw Exception(Tr("TBroxFann", "結合数が多すぎます"));
    }
}

// A private file for the library in the temporary folder; failing to make one is that folder's
// fault, not the user's file's.
void OpenPrivate(QTemporaryFile& file)
{
    if (!file.open())
        throw Exception(Tr("TBroxFann", "一時フォルダーに書き込めません: %1: %2")
                            .arg(QDir::toNativeSeparators(QDir::tempPath()), file.errorString()));
}

// The library's error text holds the file name in a buffer of 128 bytes, so it only ever gets
// a short name: that of the open file descriptor where the system has one.
QByteArray LibraryName(const QTemporaryFile& file)
{
#ifdef __linux__
    const QByteArray fd = "/proc/self/fd/" + QByteArray::number(file.handle());
    if (QFile::exists(QString::fromLatin1(fd))) return fd;
#endif
    return QFile::encodeName(file.fileName());
}

// The library writes the connection rate with six decimals, so a rate just below 1 reads back
// as 1, which it takes for a fully connected network: the connections are then read by their
// position and the answers change. Where the six decimals do not read back as the rate, the rate
// is written with as many digits as that takes; the library's reader takes any float notation.
QByteArray WithExactConnectionRate(QByteArray bytes, float rate)
{
    const QByteArray key = "\nconnection_rate=";
    const qsizetype start = bytes.indexOf(key);
    if (start < 0) return bytes;
    const qsizetype value = start + key.size();
    const qsizetype end = bytes.indexOf('\n', value);
    if (end < 0) return bytes;
    float written = 0.0f;
    const auto [last, ec] = std::from_chars(bytes.constData() + value, bytes.constData() + end, written);
    if (ec == std::errc{} && last == bytes.constData() + end && written == rate) return bytes;
    char text[32];
    const auto [textEnd, textEc] = std::to_chars(text, text + sizeof text, rate);
    if (textEc != std::errc{}) return bytes;
    return bytes.replace(value, end - value, QByteArray(text, static_cast<qsizetype>(textEnd - text)));
}

// Whether the checked copy of a network file holds a scaling: its scale_included line, which
// comes before the neurons, reads as 1, as the library reads it.
bool IncludesScaling(QFile& copy)
{
    if (!copy.seek(0)) return false;
    while (!copy.atEnd()) {
        const QByteArray line = copy.readLine(1 << 20);
        if (line.startsWith("scale_included=")) return line.mid(15).trimmed().toUInt() == 1;
        if (line.startsWith("neurons")) break;
    }
    return false;
}

// The library's messages go to standard error by default; ours are the ones the user sees.
void SilenceLibrary(PFann ann)
{
    fann_set_error_log(reinterpret_cast<struct fann_error*>(ann), nullptr);
}

// The same for the errors that the library reports without a network (a creation that finds no
// memory): its default log, which the whole process shares, is silenced before the first network.
void SilenceLibraryDefaultLog()
{
    static std::once_flag silenced;
    std::call_once(silenced, [] { fann_set_error_log(nullptr, nullptr); });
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

// The values that the output layer's functions give: -1..1 for the symmetric functions and the
// unbounded linear one, 0..1 for the others; where they differ, what all of them give.
std::pair<float, float> OutputRange(PFann ann)
{
    const int last = static_cast<int>(fann_get_num_layers(ann)) - 1;
    float low = -1.0f;
    for (std::uint32_t n = 0; n < fann_get_num_output(ann); ++n)
        switch (fann_get_activation_function(ann, last, static_cast<int>(n))) {
        case FANN_LINEAR:
        case FANN_THRESHOLD_SYMMETRIC:
        case FANN_SIGMOID_SYMMETRIC:
        case FANN_SIGMOID_SYMMETRIC_STEPWISE:
        case FANN_GAUSSIAN_SYMMETRIC:
        case FANN_ELLIOT_SYMMETRIC:
        case FANN_LINEAR_PIECE_SYMMETRIC:
        case FANN_SIN_SYMMETRIC:
        case FANN_COS_SYMMETRIC: break;
        default: low = 0.0f; break;
        }
    return {low, 1.0f};
}

// The library scales each column by its mean and deviation, mapping mean ± deviation onto the
// range it is given. How many deviations the farthest value of any column lies from its mean
// tells how much to narrow that range so that every value lands inside it. Mean and deviation
// are formed as the library forms them. what names the values, as written: it is translated with
// the message.
float FarthestInDeviations(fann_type** rows, std::uint32_t samples, std::uint32_t width, const char* what)
{
    float farthest = 1.0f;
    for (std::uint32_t k = 0; k < width; ++k) {
        float mean = 0.0f;
        for (std::uint32_t i = 0; i < samples; ++i) mean += rows[i][k];
        mean /= static_cast<float>(samples);
        float deviation = 0.0f;
        for (std::uint32_t i = 0; i < samples; ++i) deviation += (rows[i][k] - mean) * (rows[i][k] - mean);
        deviation = std::sqrt(deviation / static_cast<float>(samples));
        if (!std::isfinite(deviation))
            throw Exception(Tr("TBroxFann", "スケーリングできません: %1 %2 の値が大きすぎます")
                                .arg(Tr("TBroxFann", what), QString::number(k + 1)));
        // Nothing to divide by: the library would turn every value into NaN.
        if (deviation == 0.0f)
            throw Exception(Tr("TBroxFann", "スケーリングできません: %1 %2 の値がすべて同じです")
                                .arg(Tr("TBroxFann", what), QString::number(k + 1)));
        for (std::uint32_t i = 0; i < samples; ++i) farthest = std::max(farthest, std::abs(rows[i][k] - mean) / deviation);
    }
    return farthest;
}

// What the library's callback needs: the report, and room for what it raised.
struct TReporting {
    const TBroxFann::TReport& report;
    std::exception_ptr failure;
};

// Catches the errors that the library reports without a network to hold them (training with an
// activation function that it cannot differentiate reports "FANN Error 12" that way): while it
// lives, the library's default error log is a buffer in memory.
class TLibraryErrors {
public:
    TLibraryErrors()
    {
#ifdef _WIN32
        FLog = std::tmpfile();
#else
        FLog = open_memstream(&FText, &FSize);
#endif
        fann_set_error_log(nullptr, FLog);
    }
    ~TLibraryErrors()
    {
        fann_set_error_log(nullptr, nullptr);
        if (FLog) std::fclose(FLog);
        std::free(FText);
    }
    TLibraryErrors(const TLibraryErrors&) = delete;
    TLibraryErrors& operator=(const TLibraryErrors&) = delete;

    // What the library reported ("FANN Error 12: ..."), empty when nothing.
    std::string Logged()
    {
        if (!FLog) return {};
        std::fflush(FLog);
#ifdef _WIN32
        char text[128] = {};
        std::rewind(FLog);
        return std::string(text, std::fread(text, 1, sizeof text, FLog));
#else
        return std::string(FText ? FText : "", FSize);
#endif
    }

private:
    std::FILE* FLog = nullptr;
    char* FText = nullptr;
    std::size_t FSize = 0;
};

int FANN_API ReportEpochs(struct fann* ann, struct fann_train_data*, unsigned, unsigned, float,
                         unsigned epochs)
{
    // Nothing may unwind through the library: a report that fails stops the training, and its
    // exception is raised again once the library has returned.
    auto& reporting = *static_cast<TReporting*>(fann_get_user_data(ann));
    try {
        reporting.report({epochs, fann_get_MSE(ann)});
        return 0;
    } catch (...) {
        reporting.failure = std::current_exception();
        return -1;
    }
}

// What the cascade's callback needs: the report, room for what it raised, the rounds so far.
struct TCascadeReporting {
    const TBroxFann::TReport& report;
    std::exception_ptr failure;
    std::uint32_t rounds;
};

int FANN_API ReportNeurons(struct fann* ann, struct fann_train_data*, unsigned, unsigned, float, unsigned)
{
    // Called once a round, after the outputs' training and before that round's neuron is added:
    // the rounds before it each added one.
    auto& reporting = *static_cast<TCascadeReporting*>(fann_get_user_data(ann));
    try {
        if (reporting.report) reporting.report({reporting.rounds, fann_get_MSE(ann)});
        ++reporting.rounds;
        return 0;
    } catch (...) {
        reporting.failure = std::current_exception();
        return -1;
    }
}

// The library goes on through every epoch after a failure and reports it nowhere else: its
// error code, or the line it logged where it had no network to hold the code, fails the training.
void RaiseTrainingFailure(struct fann_error* errors, TLibraryErrors& unheld)
{
    unsigned error = fann_get_errno(errors);
    const std::string logged = unheld.Logged();
    const std::string prefix = "FANN Error ";
    if (error == FANN_E_NO_ERROR && logged.starts_with(prefix))
        std::from_chars(logged.data() + prefix.size(), logged.data() + logged.size(), error);
    if (error == FANN_E_CANT_TRAIN_ACTIVATION) throw Exception(Tr("TBroxFann", Untrainable));
    if (error != FANN_E_NO_ERROR)
        throw Exception(Tr("TBroxFann", "学習できません: FANN エラー %1").arg(QString::number(error)));
    if (!logged.empty())
        throw Exception(Tr("TBroxFann", "学習できません: %1")
                            .arg(QString::fromStdString(logged.substr(0, logged.find('\n')))));
}

} // namespace

TBroxFann::TBroxFann(std::span<const std::uint32_t> NeuronNumInLayer, float ConnectionRate,
                     std::optional<unsigned> seed)
{
    if (NeuronNumInLayer.size() < 2) throw Exception(Tr("TBroxFann", "２レイヤー以上が必要です"));
    CheckLayerSizes(NeuronNumInLayer);
    // The library turns a negative rate into an unsigned count: some rates kill the process,
    // others give no network.
    if (ConnectionRate < 0.0f) throw Exception(Tr("TBroxFann", "結合率が負です"));

    FConnectionRate = ConnectionRate;
    SilenceLibraryDefaultLog();
    const auto LayerNum = static_cast<unsigned>(NeuronNumInLayer.size());
    // NaN compares false, so it makes a fully connected network too.
    FFann.reset(FConnectionRate < 1.0f
                    ? fann_create_sparse_array(FConnectionRate, LayerNum, NeuronNumInLayer.data())
                    : fann_create_standard_array(LayerNum, NeuronNumInLayer.data()));
    Start(NeuronNumInLayer, seed);
}

TBroxFann::TBroxFann(TShortcut, std::span<const std::uint32_t> NeuronNumInLayer, std::optional<unsigned> seed)
{
    if (NeuronNumInLayer.size() < 2) throw Exception(Tr("TBroxFann", "２レイヤー以上が必要です"));
    CheckLayerSizes(NeuronNumInLayer);
    FConnectionRate = 1.0f;
    SilenceLibraryDefaultLog();
    FFann.reset(fann_create_shortcut_array(static_cast<unsigned>(NeuronNumInLayer.size()), NeuronNumInLayer.data()));
    Start(NeuronNumInLayer, seed);
}

void TBroxFann::Start(std::span<const std::uint32_t> NeuronNumInLayer, std::optional<unsigned> seed)
{
    if (!FFann) throw Exception(Tr("TBroxFann", "ネットワークを作成できません"));
    FLearningRate = 0.7f;
    FLearningMomentum = 0.0f;
    FActivationFunctionHidden = TFann_activationfunc_enum::FANN_SIGMOID;
    FActivationFunctionOutput = TFann_activationfunc_enum::FANN_SIGMOID;
    FTrainingAlgorithm = TFann_train_enum::FANN_TRAIN_RPROP;
    SilenceLibrary(FFann.get());
    FInputsNeeded = NeuronNumInLayer.front();
    FNumOutput = NeuronNumInLayer.back();
    FOutputsNeeded = FNumOutput;

    // The library reseeds the C generator inside every creation, so a seed must come here.
    if (seed) std::srand(*seed);
    PFann ann = FFann.get();
    fann_randomize_weights(ann, -0.5f, 0.5f);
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

void TBroxFann::TrainOnFile(const QString& FileName, std::uint32_t MaxEpochs, float DesiredError,
                            const TReport& report, std::uint32_t epochsBetweenReports)
{
    PFann ann = FFann.get();
    const TTrainingDataFile data(FileName, fann_get_num_input(ann), fann_get_num_output(ann));
    CheckTrainable();
    auto* errors = PrepareTraining(data);
    TLibraryErrors unheld;
    if (!report) {
        fann_train_on_data(ann, data.Data(), MaxEpochs, EpochsBetweenReports, DesiredError);
    } else {
        // The library hands its callback nothing but the network: the report rides in its user
        // data for the length of this call.
        TReporting reporting{report, nullptr};
        fann_set_user_data(ann, &reporting);
        fann_set_callback(ann, &ReportEpochs);
        fann_train_on_data(ann, data.Data(), MaxEpochs, epochsBetweenReports, DesiredError);
        fann_set_callback(ann, nullptr);
        fann_set_user_data(ann, nullptr);
        if (reporting.failure) std::rethrow_exception(reporting.failure);
    }
    RaiseTrainingFailure(errors, unheld);
}

void TBroxFann::CascadeOnFile(const QString& FileName, std::uint32_t MaxNeurons, float DesiredError,
                              const TReport& report, std::optional<unsigned> seed)
{
    PFann ann = FFann.get();
    const TTrainingDataFile data(FileName, fann_get_num_input(ann), fann_get_num_output(ann));
    if (!IsShortcut()) throw Exception(Tr("TBroxFann", "カスケード学習にはショートカット型のネットワークが必要です"));
    CheckTrainable();
    // The outputs' training takes whole epochs only: the incremental and batch steps report an
    // error for every epoch.
    switch (fann_get_training_algorithm(ann)) {
    case FANN_TRAIN_RPROP:
    case FANN_TRAIN_QUICKPROP:
    case FANN_TRAIN_SARPROP: break;
    default:
        throw Exception(Tr("TBroxFann", "カスケード学習の学習アルゴリズムは rprop、quickprop、sarprop のいずれかです"));
    }
    auto* errors = PrepareTraining(data);
    TLibraryErrors unheld;
    const std::uint32_t neuronsBefore = fann_get_total_neurons(ann);
    // The candidates' weights come from the C generator.
    if (seed) std::srand(*seed);
    // Reports every round: the library calls back once a round, before the round's candidates.
    TCascadeReporting reporting{report, nullptr, 0};
    fann_set_user_data(ann, &reporting);
    fann_set_callback(ann, &ReportNeurons);
    fann_cascadetrain_on_data(ann, data.Data(), MaxNeurons, 1, DesiredError);
    fann_set_callback(ann, nullptr);
    fann_set_user_data(ann, nullptr);
    if (reporting.failure) std::rethrow_exception(reporting.failure);
    RaiseTrainingFailure(errors, unheld);
    if (report) report({fann_get_total_neurons(ann) - neuronsBefore, fann_get_MSE(ann)});
}

void TBroxFann::TrainEpochsOnFile(const QString& FileName, std::uint32_t Epochs, const TReport& report,
                                  std::uint32_t epochsBetweenReports, unsigned seed)
{
    PFann ann = FFann.get();
    const TTrainingDataFile data(FileName, fann_get_num_input(ann), fann_get_num_output(ann));
    // Checked here, since the library reports this failure in the log that the process shares.
    CheckTrainable();
    auto* errors = PrepareTraining(data);
    // The library prints its reports where no callback takes them.
    const TReport taken = report ? report : TReport([](const TTrainingReport&) {});
    TReporting reporting{taken, nullptr};
    fann_set_user_data(ann, &reporting);
    fann_set_callback(ann, &ReportEpochs);
    {
        static std::mutex generator;
        std::unique_lock<std::mutex> drawing(generator, std::defer_lock);
        if (DrawsWhileTraining(static_cast<TFann_train_enum>(fann_get_training_algorithm(ann)))) {
            drawing.lock();
            std::srand(seed);
        }
        fann_train_on_data(ann, data.Data(), Epochs, epochsBetweenReports, 0.0f);
    }
    fann_set_callback(ann, nullptr);
    fann_set_user_data(ann, nullptr);
    if (reporting.failure) std::rethrow_exception(reporting.failure);
    const unsigned error = fann_get_errno(errors);
    if (error != FANN_E_NO_ERROR)
        throw Exception(Tr("TBroxFann", "学習できません: FANN エラー %1").arg(QString::number(error)));
}

std::unique_ptr<TBroxFann> TBroxFann::Copy() const
{
    std::unique_ptr<TBroxFann> copy(new TBroxFann);
    SilenceLibraryDefaultLog();
    copy->FFann.reset(fann_copy(FFann.get()));
    if (!copy->FFann) throw Exception(Tr("TBroxFann", "ネットワークを作成できません"));
    SilenceLibrary(copy->FFann.get());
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

TCascadeSettings TBroxFann::GetCascadeSettings() const
{
    const PFann ann = FFann.get();
    return {fann_get_cascade_max_out_epochs(ann), fann_get_cascade_max_cand_epochs(ann),
            fann_get_cascade_num_candidate_groups(ann), fann_get_cascade_output_change_fraction(ann),
            fann_get_cascade_candidate_change_fraction(ann)};
}

void TBroxFann::SetCascadeSettings(const TCascadeSettings& Value)
{
    const PFann ann = FFann.get();
    fann_set_cascade_max_out_epochs(ann, Value.maxOutEpochs);
    fann_set_cascade_max_cand_epochs(ann, Value.maxCandEpochs);
    fann_set_cascade_num_candidate_groups(ann, Value.candidateGroups);
    fann_set_cascade_output_change_fraction(ann, Value.outputChangeFraction);
    fann_set_cascade_candidate_change_fraction(ann, Value.candidateChangeFraction);
}

TTestResult TBroxFann::TestOnFile(const QString& FileName) const
{
    // Testing changes the library's error measure and the neurons' values: a copy takes them,
    // so this network stays exactly as it was.
    const FannPtr copy(fann_copy(FFann.get()));
    if (!copy) throw Exception(Tr("TBroxFann", "ネットワークを作成できません"));
    PFann ann = copy.get();
    TTestResult result;
    const std::uint32_t outputs = fann_get_num_output(ann);
    result.MaxError.assign(outputs, 0.0f);
    // fann_test_data's own loop, one sample at a time as the file is read: no data set is held.
    // A scaled network is measured as it trains, on scaled values; its largest errors are in the
    // data's own units.
    std::vector<float> raw(outputs), descaled(outputs);
    fann_reset_MSE(ann);
    result.Samples = TTrainingDataFile::ForEachSample(
        FileName, fann_get_num_input(ann), outputs, [&](float* inputs, float* desired) {
            std::copy_n(desired, outputs, raw.begin());
            if (FScaled) {
                fann_scale_input(ann, inputs);
                fann_scale_output(ann, desired);
            }
            const float* out = fann_test(ann, inputs, desired);
            if (FScaled) {
                std::copy_n(out, outputs, descaled.begin());
                fann_descale_output(ann, descaled.data());
                out = descaled.data();
            }
            for (std::uint32_t k = 0; k < outputs; ++k) {
                // Written so that an error that is not a number shows, not hides.
                const float error = std::abs(raw[k] - out[k]);
                if (!(error <= result.MaxError[k])) result.MaxError[k] = error;
            }
        });
    result.MSE = fann_get_MSE(ann);
    result.BitFail = fann_get_bit_fail(ann);
    result.BitFailLimit = fann_get_bit_fail_limit(ann);
    return result;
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

void TBroxFann::StartScaling()
{
    FScaled = true;
    FScaledInputs.assign(FInputsNeeded, 0.0f);
    FScaledOutputs.assign(FNumOutput, 0.0f);
}

void TBroxFann::SetScalingFromFile(const QString& FileName)
{
    PFann ann = FFann.get();
    const TTrainingDataFile file(FileName, fann_get_num_input(ann), fann_get_num_output(ann));
    fann_train_data* data = file.Data();
    const std::uint32_t samples = fann_length_train_data(data);
    const float input = 1.0f / FarthestInDeviations(data->input, samples, data->num_input,
                                                      QT_TRANSLATE_NOOP("TBroxFann", "入力"));
    const float output = 1.0f / FarthestInDeviations(data->output, samples, data->num_output,
                                                       QT_TRANSLATE_NOOP("TBroxFann", "出力"));
    const auto [low, high] = OutputRange(ann);
    const float centre = (low + high) / 2.0f, half = (high - low) / 2.0f * output;
    if (fann_set_scaling_params(ann, data, -input, input, centre - half, centre + half) != 0)
        throw Exception(Tr("TBroxFann", "スケーリングできません"));
    StartScaling();
}

void TBroxFann::SaveToFile(const QString& FileName)
{
    // The library writes a private file under a short name; its bytes are then copied over.
    QTemporaryFile written;
    OpenPrivate(written);
    {
        const CNumericLocale c;
        if (fann_save(FFann.get(), LibraryName(written).constData()) != 0)
            throw Exception(Tr("TBroxFann", "一時フォルダーに書き込めません: %1")
                                .arg(QDir::toNativeSeparators(QDir::tempPath())));
    }
    const QByteArray bytes = WithExactConnectionRate(written.readAll(), fann_get_connection_rate(FFann.get()));
    if (bytes.isEmpty())
        throw Exception(Tr("TBroxFann", "一時ファイルを読み込めません: %1: %2")
                            .arg(written.fileName(), written.errorString()));
    WriteWholeFile(FileName, bytes);
}

void TBroxFann::LoadFromFile(const QString& FileName)
{
    // Checked as it is read; the library then loads exactly the checked bytes from a private
    // copy, written on the way, and only a loaded network replaces the one there was.
    QTemporaryFile copy;
    OpenPrivate(copy);
    const auto failedCopy = [&] {
        throw Exception(Tr("TBroxFann", "一時フォルダーに書き込めません: %1: %2")
                            .arg(QDir::toNativeSeparators(QDir::tempPath()), copy.errorString()));
    };
    CheckNetworkFile(FileName, [&](std::string_view bytes) {
        const auto size = static_cast<qint64>(bytes.size());
        if (copy.write(bytes.data(), size) != size) failedCopy();
    });
    if (!copy.flush()) failedCopy();
    FannPtr ann;
    {
        const CNumericLocale c;
        fann_set_error_log(nullptr, nullptr);
        ann.reset(fann_create_from_file(LibraryName(copy).constData()));
    }
    if (!ann) throw Exception(Tr("TBroxFann", "ネットワークファイルを読み込めません: %1").arg(FileName));
    SilenceLibrary(ann.get());
    const std::uint32_t inputs = fann_get_num_input(ann.get());
    FNumOutput = fann_get_num_output(ann.get());
    FInputsNeeded = std::max(inputs, 1u);
    FOutputsNeeded = std::max(FNumOutput, 1u);
    FFann = std::move(ann);
    FScaled = false;
    if (IncludesScaling(copy)) StartScaling();
}

struct fann_error* TBroxFann::PrepareTraining(const TTrainingDataFile& data)
{
    if (FScaled) fann_scale_train(FFann.get(), data.Data());
    auto* errors = reinterpret_cast<struct fann_error*>(FFann.get());
    fann_reset_errno(errors);
    return errors;
}

void TBroxFann::CheckTrainable() const
{
    if (HasUntrainableNeuron(FFann.get())) throw Exception(Tr("TBroxFann", Untrainable));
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
