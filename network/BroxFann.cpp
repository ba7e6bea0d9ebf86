#include "BroxFann.h"

#include "CNumericLocale.h"
#include "NetworkFile.h"
#include "TrainingDataFile.h"
#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>
#include <string>
#include <vector>

namespace {

const char* const Untrainable = "学習できません: 学習に使えない活性化関数があります (FANN エラー 12)";

std::string Utf8(const QString& text)
{
    return text.toStdString();
}

// The library divides by layer sizes and counts connections in 32 bits: a layer of 0 neurons
// kills the process and a count past 2^32 silently wraps into a wrong network.
void CheckLayerSizes(std::span<const std::uint32_t> sizes)
{
    if (sizes.size() > std::numeric_limits<std::uint32_t>::max())
        throw Exception("レイヤーが多すぎます");
    if (std::find(sizes.begin(), sizes.end(), 0u) != sizes.end())
        throw Exception("ニューロン数が0のレイヤーは作れません");
    std::uint64_t connections = 0;
    for (std::size_t l = 1; l < sizes.size(); ++l) {
        // Each neuron of a layer is fed by every neuron of the layer before and its bias.
        const std::uint64_t layer = (std::uint64_t{sizes[l - 1]} + 1) * sizes[l];
        connections += layer;
        if (connections > std::numeric_limits<std::uint32_t>::max())
            throw Exception("結合数が多すぎます");
    }
}

// A private file for the library in the temporary folder; failing to make one is that folder's
// fault, not the user's file's.
void OpenPrivate(QTemporaryFile& file)
{
    if (!file.open())
        throw Exception("一時フォルダーに書き込めません: " + Utf8(QDir::toNativeSeparators(QDir::tempPath())) + ": " +
                        Utf8(file.errorString()));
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

// The library's messages go to standard error by default; ours are the ones the user sees.
void SilenceLibrary(PFann ann)
{
    fann_set_error_log(reinterpret_cast<struct fann_error*>(ann), nullptr);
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
        reporting.report(epochs, fann_get_MSE(ann));
        return 0;
    } catch (...) {
        reporting.failure = std::current_exception();
        return -1;
    }
}

} // namespace

TBroxFann::TBroxFann(std::span<const std::uint32_t> NeuronNumInLayer, float ConnectionRate,
                     std::optional<unsigned> seed)
{
    if (NeuronNumInLayer.size() < 2) throw Exception("２レイヤー以上が必要です");
    CheckLayerSizes(NeuronNumInLayer);
    // The library turns a negative rate into an unsigned count: some rates kill the process,
    // others give no network.
    if (ConnectionRate < 0.0f) throw Exception("結合率が負です");

    FConnectionRate = ConnectionRate;
    FLearningRate = 0.7f;
    FLearningMomentum = 0.0f;
    FActivationFunctionHidden = TFann_activationfunc_enum::FANN_SIGMOID;
    FActivationFunctionOutput = TFann_activationfunc_enum::FANN_SIGMOID;
    FTrainingAlgorithm = TFann_train_enum::FANN_TRAIN_RPROP;

    const auto LayerNum = static_cast<unsigned>(NeuronNumInLayer.size());
    // NaN compares false, so it makes a fully connected network too.
    FFann.reset(FConnectionRate < 1.0f
                    ? fann_create_sparse_array(FConnectionRate, LayerNum, NeuronNumInLayer.data())
                    : fann_create_standard_array(LayerNum, NeuronNumInLayer.data()));
    if (!FFann) throw Exception("ネットワークを作成できません");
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
    if (HasUntrainableNeuron(ann)) throw Exception(Untrainable);
    auto* errors = reinterpret_cast<struct fann_error*>(ann);
    fann_reset_errno(errors);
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
    // The library goes on through every epoch after a failure and reports it nowhere else.
    unsigned error = fann_get_errno(errors);
    const std::string logged = unheld.Logged();
    const std::string prefix = "FANN Error ";
    if (error == FANN_E_NO_ERROR && logged.starts_with(prefix))
        std::from_chars(logged.data() + prefix.size(), logged.data() + logged.size(), error);
    if (error == FANN_E_CANT_TRAIN_ACTIVATION) throw Exception(Untrainable);
    if (error != FANN_E_NO_ERROR) throw Exception("学習できません: FANN エラー " + std::to_string(error));
    if (!logged.empty()) throw Exception("学習できません: " + logged.substr(0, logged.find('\n')));
}

TTestResult TBroxFann::TestOnFile(const QString& FileName) const
{
    // Testing changes the library's error measure and the neurons' values: a copy takes them,
    // so this network stays exactly as it was.
    const FannPtr copy(fann_copy(FFann.get()));
    if (!copy) throw Exception("ネットワークを作成できません");
    PFann ann = copy.get();
    TTestResult result;
    const std::uint32_t outputs = fann_get_num_output(ann);
    result.MaxError.assign(outputs, 0.0f);
    // fann_test_data's own loop, one sample at a time as the file is read: no data set is held.
    fann_reset_MSE(ann);
    result.Samples = TTrainingDataFile::ForEachSample(
        FileName, fann_get_num_input(ann), outputs, [&](float* inputs, float* desired) {
            const float* out = fann_test(ann, inputs, desired);
            for (std::uint32_t k = 0; k < outputs; ++k) {
                // Written so that an error that is not a number shows, not hides.
                const float error = std::abs(desired[k] - out[k]);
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
    const float* out_array = fann_run(FFann.get(), const_cast<float*>(Inputs.data()));
    // Never past the network's output values, nor past the copy's bound.
    const std::size_t available = std::min<std::size_t>(FNumOutput, Fann_Type_Array_Length);
    std::copy_n(out_array, std::min(Outputs.size(), available), Outputs.begin());
    if (Outputs.size() > available) throw ERangeError();
}

void TBroxFann::SaveToFile(const QString& FileName)
{
    // The library writes a private file under a short name; its bytes are then copied over.
    QTemporaryFile written;
    OpenPrivate(written);
    {
        const CNumericLocale c;
        if (fann_save(FFann.get(), LibraryName(written).constData()) != 0)
            throw Exception("一時フォルダーに書き込めません: " + Utf8(QDir::toNativeSeparators(QDir::tempPath())));
    }
    const QByteArray bytes = WithExactConnectionRate(written.readAll(), fann_get_connection_rate(FFann.get()));
    if (bytes.isEmpty())
        throw Exception("一時ファイルを読み込めません: " + Utf8(written.fileName()) + ": " + Utf8(written.errorString()));
    WriteWholeFile(FileName, bytes);
}

void TBroxFann::LoadFromFile(const QString& FileName)
{
    // Checked as it is read; the library then loads exactly the checked bytes from a private
    // copy, written on the way, and only a loaded network replaces the one there was.
    QTemporaryFile copy;
    OpenPrivate(copy);
    const auto failedCopy = [&] {
        throw Exception("一時フォルダーに書き込めません: " + Utf8(QDir::toNativeSeparators(QDir::tempPath())) +
                        ": " + Utf8(copy.errorString()));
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
    if (!ann) throw Exception("ネットワークファイルを読み込めません: " + Utf8(FileName));
    SilenceLibrary(ann.get());
    const std::uint32_t inputs = fann_get_num_input(ann.get());
    FNumOutput = fann_get_num_output(ann.get());
    FInputsNeeded = std::max(inputs, 1u);
    FOutputsNeeded = std::max(FNumOutput, 1u);
    FFann = std::move(ann);
}

void TBroxFann::CheckTrainable() const
{
    if (HasUntrainableNeuron(FFann.get())) throw Exception(Untrainable);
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
