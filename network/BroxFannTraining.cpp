// TBroxFann's training from data files: the library's epochs loop and its cascade training, both
// reporting through one bridge from the library's callback, both failing by the library's error code.

#include "BroxFann.h"

#include "BroxFannLibrary.h"
#include "LibraryRandom.h"
#include "TrainingDataFile.h"
#include "Translation.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>

namespace {

// The library hands its callback nothing but the network: while a training runs, the bridge rides
// in the network's user data and turns each call into a report. Nothing may unwind through the
// library: a report that raises stops the training (the callback's -1), and its exception is
// raised again once the library has returned.
class TReportBridge {
public:
    // What a report's step counts: the library's epochs, or the cascade's rounds (it calls back
    // once a round, after the outputs' training and before the round's neuron is added, so the
    // rounds before a call each added one).
    enum class TStep { Epochs, Rounds };

    TReportBridge(PFann ann, const TBroxFann::TReport& report, TStep step) : FAnn(ann), FReport(report), FStep(step)
    {
        fann_set_user_data(FAnn, this);
        fann_set_callback(FAnn, &Called);
    }
    ~TReportBridge()
    {
        fann_set_callback(FAnn, nullptr);
        fann_set_user_data(FAnn, nullptr);
    }
    TReportBridge(const TReportBridge&) = delete;
    TReportBridge& operator=(const TReportBridge&) = delete;

    void RaiseFailure() const
    {
        if (FFailure) std::rethrow_exception(FFailure);
    }

private:
    static int FANN_API Called(struct fann* ann, struct fann_train_data*, unsigned, unsigned, float, unsigned epochs)
    {
        auto& bridge = *static_cast<TReportBridge*>(fann_get_user_data(ann));
        try {
            const std::uint32_t step = bridge.FStep == TStep::Epochs ? epochs : bridge.FRounds++;
            if (bridge.FReport) bridge.FReport({step, fann_get_MSE(ann)});
            return 0;
        } catch (...) {
            bridge.FFailure = std::current_exception();
            return -1;
        }
    }

    PFann FAnn;
    const TBroxFann::TReport& FReport;
    TStep FStep;
    std::uint32_t FRounds = 0;
    std::exception_ptr FFailure;
};

// The library goes on through every epoch after a failure and reports it nowhere else: the
// network's error code fails the training. (The failures that the library reports without a
// network, in the log that the whole process shares, are checked before a training starts: that
// log stays silenced, so that two trainings at once cannot read each other's lines.)
void RaiseTrainingFailure(struct fann_error* errors)
{
    const unsigned error = fann_get_errno(errors);
    if (error == FANN_E_CANT_TRAIN_ACTIVATION) RaiseUntrainable();
    if (error == FANN_E_CANT_ALLOCATE_MEM)
        throw Exception(Tr("BroxFannTraining", "学習できません: メモリが足りません (FANN エラー %1)").arg(QString::number(error)));
    if (error != FANN_E_NO_ERROR)
        throw Exception(Tr("BroxFannTraining", "学習できません: FANN エラー %1").arg(QString::number(error)));
}

} // namespace

void TBroxFann::TrainOnFile(const QString& FileName, std::uint32_t MaxEpochs, float DesiredError,
                            const TReport& report, std::uint32_t epochsBetweenReports)
{
    const TTrainingDataFile data(FileName, GetNumInput(), GetNumOutput());
    TrainOnData(data, MaxEpochs, DesiredError, report, epochsBetweenReports);
}

void TBroxFann::TrainEpochsOnFile(const QString& FileName, std::uint32_t Epochs, const TReport& report,
                                  std::uint32_t epochsBetweenReports, unsigned seed)
{
    const TTrainingDataFile data(FileName, GetNumInput(), GetNumOutput());
    // The library prints its reports where no callback takes them.
    const TReport taken = report ? report : TReport([](const TTrainingReport&) {});
    TrainOnData(data, Epochs, 0.0f, taken, epochsBetweenReports, seed);
}

void TBroxFann::TrainOnData(const TTrainingDataFile& data, std::uint32_t MaxEpochs, float DesiredError,
                            const TReport& report, std::uint32_t epochsBetweenReports, std::optional<unsigned> seed)
{
    PFann ann = FFann.get();
    CheckData(data);
    // Checked here: the library reports this failure in the log that the whole process shares.
    CheckTrainable();
    const auto scaled = PrepareTraining(data);
    std::optional<TReportBridge> bridge;
    if (report) bridge.emplace(ann, report, TReportBridge::TStep::Epochs);
    {
        // SARPROP alone draws from the C generator while it trains: its training holds the
        // generator for the whole training, started from seed when there is one.
        std::optional<TGeneratorLock> drawing;
        if (DrawsWhileTraining(static_cast<TFann_train_enum>(fann_get_training_algorithm(ann)))) drawing.emplace(seed);
        fann_train_on_data(ann, (scaled ? *scaled : data).Data(), MaxEpochs,
                           report ? epochsBetweenReports : EpochsBetweenReports, DesiredError);
    }
    if (bridge) bridge->RaiseFailure();
    RaiseTrainingFailure(Errors());
}

void TBroxFann::CascadeOnFile(const QString& FileName, std::uint32_t MaxNeurons, float DesiredError,
                              const TReport& report, std::optional<unsigned> seed)
{
    const TTrainingDataFile data(FileName, GetNumInput(), GetNumOutput());
    CascadeOnData(data, MaxNeurons, DesiredError, report, seed);
}

void TBroxFann::CascadeOnData(const TTrainingDataFile& data, std::uint32_t MaxNeurons, float DesiredError,
                              const TReport& report, std::optional<unsigned> seed)
{
    PFann ann = FFann.get();
    CheckData(data);
    CheckCascade();
    const auto scaled = PrepareTraining(data);
    const std::uint32_t neuronsBefore = fann_get_total_neurons(ann);
    {
        // The candidates' weights come from the C generator, drawn anew in every round: the
        // whole training holds it.
        const TGeneratorLock drawing(seed);
        const TReportBridge bridge(ann, report, TReportBridge::TStep::Rounds);
        fann_cascadetrain_on_data(ann, (scaled ? *scaled : data).Data(), MaxNeurons, 1, DesiredError);
        bridge.RaiseFailure();
    }
    RaiseTrainingFailure(Errors());
    if (report) report({fann_get_total_neurons(ann) - neuronsBefore, fann_get_MSE(ann)});
}

void TBroxFann::CheckCascade() const
{
    PFann ann = FFann.get();
    const auto refuse = [](const QString& why) {
        throw Exception(Tr("BroxFannTraining", "カスケード学習にはショートカット型の全結合ネットワークが必要です: %1").arg(why));
    };
    if (!IsShortcut()) throw Exception(Tr("BroxFannTraining", "カスケード学習にはショートカット型のネットワークが必要です"));
    // The library's cascade code adds neurons and connections by position: it is consistent only
    // with the network that it makes itself, a bias in the input layer alone and every neuron fed
    // by all neurons before its layer, in order.
    const float rate = fann_get_connection_rate(ann);
    if (!(rate >= 1.0f)) refuse(Tr("BroxFannTraining", "結合率が %1 です").arg(QString::number(rate)));
    const std::uint32_t layers = GetNumLayers();
    std::vector<std::uint32_t> neurons(layers), bias(layers);
    GetLayerArray(neurons.data());
    GetBiasArray(bias.data());
    for (std::uint32_t l = 1; l < layers; ++l)
        if (bias[l] != 0) refuse(Tr("BroxFannTraining", "レイヤー %1 にバイアスニューロンがあります").arg(QString::number(l + 1)));
    std::vector<TFann_Connection> connections(GetTotalConnections());
    GetConnectionArray(connections.data());
    std::size_t next = 0;
    std::uint32_t first = neurons[0] + bias[0];  // the first neuron of the layer at hand
    for (std::uint32_t l = 1; l < layers; ++l) {
        for (std::uint32_t n = first; n < first + neurons[l]; ++n)
            for (std::uint32_t from = 0; from < first; ++from, ++next)
                if (next >= connections.size() || connections[next].to_neuron != n ||
                    connections[next].from_neuron != from)
                    refuse(Tr("BroxFannTraining", "ニューロン %1 の入力が前のすべてのニューロンではありません").arg(QString::number(n)));
        first += neurons[l];
    }
    if (next != connections.size()) refuse(Tr("BroxFannTraining", "結合が多すぎます"));
    // The outputs' training takes whole epochs only: the incremental and batch steps report an
    // error for every epoch.
    switch (fann_get_training_algorithm(ann)) {
    case FANN_TRAIN_RPROP:
    case FANN_TRAIN_QUICKPROP:
    case FANN_TRAIN_SARPROP: break;
    default:
        throw Exception(Tr("BroxFannTraining", "カスケード学習の学習アルゴリズムは rprop、quickprop、sarprop のいずれかです"));
    }
    CheckTrainable();
    // The candidates: an empty pool installs a neuron that was never trained, and the library
    // allocates the whole pool at once.
    const std::uint64_t groups = fann_get_cascade_num_candidate_groups(ann);
    const std::uint64_t functions = fann_get_cascade_activation_functions_count(ann);
    const std::uint64_t steepnesses = fann_get_cascade_activation_steepnesses_count(ann);
    const std::uint64_t candidates = groups * functions * steepnesses;
    if (candidates == 0) throw Exception(Tr("BroxFannTraining", "カスケード学習の候補がありません (候補グループ数 %1)").arg(QString::number(groups)));
    if (candidates > MaxCascadeCandidates)
        throw Exception(Tr("BroxFannTraining", "カスケード学習の候補が多すぎます: %1 (グループ %2 × 活性化関数 %3 × 急峻度 %4、最大 %5)")
                            .arg(QString::number(candidates), QString::number(groups), QString::number(functions),
                                 QString::number(steepnesses), QString::number(MaxCascadeCandidates)));
    const fann_activationfunc_enum* candidateFunctions = fann_get_cascade_activation_functions(ann);
    for (std::uint64_t i = 0; i < functions; ++i)
        if (candidateFunctions[i] == FANN_THRESHOLD || candidateFunctions[i] == FANN_THRESHOLD_SYMMETRIC)
            throw Exception(Tr("BroxFannTraining", "カスケード学習の候補の活性化関数 %1 は学習に使えません")
                                .arg(QString::fromLatin1(ActivationFunctionNames()[candidateFunctions[i]])));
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

void TBroxFann::InitWeights(const TTrainingDataFile& data, std::optional<unsigned> seed)
{
    CheckData(data);
    const auto scaled = PrepareTraining(data);
    const fann_train_data* set = (scaled ? *scaled : data).Data();
    // The library divides by the inputs' range and by nothing else: a range of zero, or one too
    // wide for a float, would give weights that are not numbers.
    float low = std::numeric_limits<float>::infinity(), high = -low;
    for (std::uint32_t i = 0; i < set->num_data; ++i)
        for (std::uint32_t k = 0; k < set->num_input; ++k) {
            low = std::min(low, set->input[i][k]);
            high = std::max(high, set->input[i][k]);
        }
    if (!(std::isfinite(high - low) && high > low))
        throw Exception(Tr("BroxFannTraining", "入力の範囲が０か広すぎるので、Widrow-Nguyen の初期値を計算できません"));
    const TGeneratorLock drawing(seed);
    fann_init_weights(FFann.get(), const_cast<fann_train_data*>(set));
}

std::optional<TTrainingDataFile> TBroxFann::PrepareTraining(const TTrainingDataFile& data)
{
    fann_reset_errno(Errors());
    if (!FScaled) return std::nullopt;
    TTrainingDataFile scaled = data.Copy();
    fann_scale_train(FFann.get(), scaled.Data());
    return scaled;
}

struct fann_error* TBroxFann::Errors() const
{
    return reinterpret_cast<struct fann_error*>(FFann.get());
}

void TBroxFann::CheckData(const TTrainingDataFile& data) const
{
    if (data.NumInput() != GetNumInput() || data.NumOutput() != GetNumOutput())
        throw Exception(Tr("BroxFannTraining", "学習データの入力 %1・出力 %2 がネットワークの入力 %3・出力 %4 と合いません")
                            .arg(QString::number(data.NumInput()), QString::number(data.NumOutput()),
                                 QString::number(GetNumInput()), QString::number(GetNumOutput())));
}
