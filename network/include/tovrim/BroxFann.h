#pragma once
// TBroxFann: the program's one handle on a neural network of the FANN library.
//
// Data flows one way: callers give layer sizes (or a saved file) and samples; the object hands
// them to the library, with the program's defaults at creation, and reads back the error
// measure, the output values and the structure (for the diagram). The settings that it gives
// the library are cached in the object and the properties read the cache; only
// GetTrainingAlgorithm asks the library, so after a load it can differ from TrainingAlgorithm().

#include "Errors.h"
#include "FannTypes.h"
#include "TestResult.h"
#include "TrainingDataFile.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

class QImage;

// One report of a training: the steps done (epochs; for cascade training, the neurons added) and
// the library's error of the last epoch.
struct TTrainingReport {
    std::uint32_t step = 0;
    float mse = 0.0f;
};

// The library's settings of cascade training: epochs of the outputs' and of the candidates'
// training at most, candidate groups (each group holds a candidate per activation function and
// steepness), and the relative change of the error below which a training counts as stagnating.
struct TCascadeSettings {
    std::uint32_t maxOutEpochs = 0;
    std::uint32_t maxCandEpochs = 0;
    std::uint32_t candidateGroups = 0;
    float outputChangeFraction = 0.0f;
    float candidateChangeFraction = 0.0f;
};

// The library's scaling of a scaled network, one value per input (...In) and per output
// (...Out). A raw input x reaches the network as ((x - mean) / deviation + 1) * factor + newMin
// and an output y leaves it as ((y - newMin) / factor - 1) * deviation + mean, in float
// arithmetic and in this order.
struct TScaling {
    std::vector<float> meanIn, deviationIn, newMinIn, factorIn;
    std::vector<float> meanOut, deviationOut, newMinOut, factorOut;
};

// A network in the library's fixed-point format: the file that its fann_save_to_fixed writes
// (FANN_FIX_2.0, for the library's fixed-point build, which can run it but not train it; the
// scaling is not in it) and the decimal point that it returns, the bits after the point. A
// negative one means that the largest sums do not fit 32 bits; the file then says 0.
struct TFixedFile {
    QByteArray bytes;
    int decimalPoint = 0;
};

static_assert(std::is_same_v<std::uint32_t, unsigned int>, "layer sizes reach the library as they are");

class TBroxFann {
public:
    // A new network of the given layer sizes (input layer first, at least two) with the
    // defaults: random weights in -0.5..0.5, learning rate 0.7, no momentum, steepness 0.5,
    // sigmoid everywhere, RPROP, a reset error. A rate below 1.0 makes a sparse network.
    // With a seed, the random start is reproducible, whatever other threads draw meanwhile;
    // without one the library's own applies.
    TBroxFann(std::span<const std::uint32_t> NeuronNumInLayer, float ConnectionRate,
              std::optional<unsigned> seed = std::nullopt);
    // A shortcut network (each layer fed by every layer before it), the kind that cascade
    // training grows; otherwise as above, fully connected.
    struct TShortcut {};
    TBroxFann(TShortcut, std::span<const std::uint32_t> NeuronNumInLayer, std::optional<unsigned> seed = std::nullopt);
    // A network read from a saved file; the cached settings keep their zero start.
    explicit TBroxFann(const QString& FileName);
    ~TBroxFann();

    TBroxFann(const TBroxFann&) = delete;
    TBroxFann& operator=(const TBroxFann&) = delete;

    float GetMSE() const;
    void ResetMse();
    // One incremental training step on one sample.
    void Train(std::span<const float> Inputs, std::span<const float> Outputs)
    {
        // The hot path: one size test per sequence, then the library call.
        if (Inputs.size() < FInputsNeeded || Outputs.size() < FOutputsNeeded) throw tovrim::ERangeError();
        fann_train(FFann.get(), const_cast<float*>(Inputs.data()),
                   const_cast<float*>(Outputs.data()));
    }
    // Training, testing and scaling take a data file, or a data set read once (TTrainingDataFile)
    // that any number of them may share: they leave it as it is.
    //
    // The library's interval between reports, in epochs.
    static constexpr std::uint32_t EpochsBetweenReports = 1000;
    // Called every epochsBetweenReports epochs of TrainOnData (and after its first and last
    // epoch) with the epochs done and the error of the last epoch; by CascadeOnData with the
    // neurons added. What it raises stops the training and is raised again by the training call.
    // Without it the library reports on standard output itself, every EpochsBetweenReports epochs.
    using TReport = std::function<void(const TTrainingReport&)>;
    // The library's epochs loop: at most MaxEpochs epochs, stopping at DesiredError. It touches
    // nothing outside this network, so distinct networks may train at once, each on a thread of
    // its own: SARPROP alone draws random numbers while it trains, from the C generator that the
    // whole process shares, so its training holds a process-wide lock, and with a seed starts
    // the generator from it (then it draws the same numbers as it would alone).
    void TrainOnData(const TTrainingDataFile& data, std::uint32_t MaxEpochs, float DesiredError,
                     const TReport& report = {}, std::uint32_t epochsBetweenReports = EpochsBetweenReports,
                     std::optional<unsigned> seed = std::nullopt);
    void TrainOnFile(const QString& FileName, std::uint32_t MaxEpochs, float DesiredError,
                     const TReport& report = {}, std::uint32_t epochsBetweenReports = EpochsBetweenReports);
    // Trains exactly Epochs epochs from a data file, as TrainOnData does with no desired error
    // and a seed, reporting nowhere when report is empty.
    void TrainEpochsOnFile(const QString& FileName, std::uint32_t Epochs, const TReport& report,
                           std::uint32_t epochsBetweenReports, unsigned seed);
    // Whether an algorithm's training holds that lock: such trainings run one after another.
    // (Cascade training always holds it, as do creating a network, RandomizeWeights and
    // InitWeights, each for its own short sequence of draws.) A report called while the lock is
    // held must not create a network or draw weights, nor wait on a thread that does.
    static bool DrawsWhileTraining(TFann_train_enum Algorithm)
    {
        return Algorithm == TFann_train_enum::FANN_TRAIN_SARPROP;
    }
    // Cascade training: on a fully connected shortcut network, the library trains the output
    // connections, then a pool of candidate neurons, installs the best as a new hidden layer of
    // one, and goes on until the error reaches DesiredError or MaxNeurons neurons have been
    // added; the outputs are trained once more at the end. Needs rprop, quickprop or sarprop, and
    // a pool of trainable candidates (MaxCascadeCandidates at most). report is called with the
    // neurons added and the error after each round of the outputs' training, and once at the
    // end; what it raises stops the training and is raised again here. With a seed the
    // candidates' random start is reproducible: the whole training holds the generator's lock.
    void CascadeOnData(const TTrainingDataFile& data, std::uint32_t MaxNeurons, float DesiredError,
                       const TReport& report = {}, std::optional<unsigned> seed = std::nullopt);
    void CascadeOnFile(const QString& FileName, std::uint32_t MaxNeurons, float DesiredError,
                       const TReport& report = {}, std::optional<unsigned> seed = std::nullopt);
    // The most candidates that a cascade's pool may hold (groups × functions × steepnesses): the
    // library allocates them all at once, each with a weight per neuron of the network.
    static constexpr std::uint64_t MaxCascadeCandidates = 10000;
    bool IsShortcut() const;
    // The library's cascade settings (TCascadeSettings), asked from and given to the library, not
    // cached.
    TCascadeSettings GetCascadeSettings() const;
    void SetCascadeSettings(const TCascadeSettings& Value);
    // An independent copy: the network with its weights, settings, scaling and training state,
    // and the cached settings.
    std::unique_ptr<TBroxFann> Copy() const;
    // What testing hands on for each sample as it tests it, for measures of the caller's own (a
    // classification report) in the same pass: the network's outputs and the desired ones, both
    // in the data's own units (a scaled network's outputs descaled, as Run gives them), valid for
    // the call. What it raises stops the test and is raised again by it.
    using TTestedSample = std::function<void(std::span<const float> outputs, std::span<const float> desired)>;
    // Raises when data's inputs and outputs are not the network's.
    void CheckData(const TTrainingDataFile& data) const;
    // The network's error on training data, without training and without changing this network
    // (its error measure included). From a file, each sample is tested as it is read.
    TTestResult TestOnData(const TTrainingDataFile& data, const TTestedSample& tested = {}) const;
    TTestResult TestOnFile(const QString& FileName, const TTestedSample& tested = {}) const;
    // Fills Outputs from index 0 with the network's output values. A scaled network takes and
    // gives values in the data's own units.
    void Run(std::span<const float> Inputs, std::span<float> Outputs);
    // Scaling: the network learns and answers in the data's own units. Computed from training
    // data, so that every value of each input lies in -1..1 and every value of each output in the
    // output layer's range (0..1, or -1..1 for the symmetric functions); saved with the network.
    // A scaled network's training, testing and Run scale what they are given. An input with one
    // value throughout carries nothing to learn from: it is scaled to the middle of its range
    // (its deviation taken as 1, so nothing divides by 0); ConstantInputs (ConstantInputs.h)
    // names such inputs. Raises when a value is not finite, an output has one value throughout,
    // or a column's values lie too close together for a float to tell apart once scaled.
    void SetScalingFromData(const TTrainingDataFile& data);
    void SetScalingFromFile(const QString& FileName);
    bool HasScaling() const { return FScaled; }
    // The scaling's parameters as the library holds them; empty lists without scaling.
    TScaling GetScaling() const;
    // The middle of the output layer's range (0.5 for the functions of 0..1, 0 for the symmetric
    // ones and linear, as scaling takes them) for the given output, in the units the network
    // answers in: descaled for a scaled network.
    float OutputMiddle(std::uint32_t output = 0) const;
    void SaveToFile(const QString& FileName) const;
    // The network in the library's fixed-point format, made by the library itself.
    TFixedFile SaveToFixed() const;
    void LoadFromFile(const QString& FileName);
    // Raises when a neuron has an activation function that the library cannot train (a step).
    void CheckTrainable() const;
    // Whether the error measure and every weight are finite: not after a diverged training.
    bool IsFinite() const;
    // Neurons of the input and of the output layer.
    std::uint32_t GetNumInput() const;
    std::uint32_t GetNumOutput() const;
    std::uint32_t GetTotalConnections() const;
    void GetConnectionArray(PFann_Connection pcns) const;
    std::uint32_t GetNumLayers() const;
    void GetLayerArray(std::uint32_t* pc) const;
    void GetBiasArray(std::uint32_t* pc) const;
    // The library's connection rate: at 1 or more, its run reads each neuron's inputs by position
    // (the layer before, or in a shortcut network every neuron from the first), whatever the
    // connections name; below 1 it reads the neurons that the connections name.
    float GetConnectionRate() const;
    // A neuron's activation function and steepness; Layer counts from the input layer (0, which
    // has none), Neuron within the layer. Raises ERangeError for a neuron that does not exist.
    TFann_activationfunc_enum GetActivationFunction(std::uint32_t Layer, std::uint32_t Neuron) const;
    float GetActivationSteepness(std::uint32_t Layer, std::uint32_t Neuron) const;
    // Draws the network into bmp: a grid of 100-pixel cells, a row per layer, connections as
    // lines coloured and widened by their weights, neurons as circles on top. A picture past
    // the bound below is refused (Exception) and bmp is left as it was; a weight whose integer
    // part does not fit 32 bits raises ERangeError (EIntOverflow for -2^31) naming its
    // connection.
    void CreateNeuronBmp(QImage& bmp) const;
    // The diagram's bound: at most this many pixels a side and in all. A picture within it
    // takes at most 128 MB, and its diagonal stays short enough for a pen that covers it whole
    // (Qt draws pens up to 32767 pixels wide).
    static constexpr std::int64_t MaxDiagramSide = 16000;
    static constexpr std::int64_t MaxDiagramPixels = 32'000'000;
    std::uint32_t GetTrainingAlgorithm() const;

    float LearningMomentum() const { return FLearningMomentum; }
    void SetLearningMomentum(float Value);
    float LearningRate() const { return FLearningRate; }
    void SetLearningRate(float Value);
    TFann_train_enum TrainingAlgorithm() const { return FTrainingAlgorithm; }
    void SetTrainingAlgorithm(TFann_train_enum Value);
    TFann_activationfunc_enum ActivationFunctionHidden() const { return FActivationFunctionHidden; }
    void SetActivationFunctionHidden(TFann_activationfunc_enum Value);
    TFann_activationfunc_enum ActivationFunctionOutput() const { return FActivationFunctionOutput; }
    void SetActivationFunctionOutput(TFann_activationfunc_enum Value);
    // The error that training minimises; saved with the network.
    TFann_errorfunc_enum TrainErrorFunction() const;
    void SetTrainErrorFunction(TFann_errorfunc_enum Value);

    // New random weights in Low..High (Low <= High, both finite); with a seed, reproducible.
    void RandomizeWeights(float Low, float High, std::optional<unsigned> seed = std::nullopt);
    // Widrow and Nguyen's start: weights drawn from ranges that spread the hidden neurons' active
    // regions over the inputs' range in data (which must fit the network); with a seed,
    // reproducible. A scaled network takes the data's inputs as it scales them.
    void InitWeights(const TTrainingDataFile& data, std::optional<unsigned> seed = std::nullopt);

private:
    TBroxFann() = default;
    // Before training on data: for a scaled network, a copy of the data scaled as the network is
    // (data itself is left as it is); the library's error cleared.
    std::optional<TTrainingDataFile> PrepareTraining(const TTrainingDataFile& data);
    // The library's error record of this network.
    struct fann_error* Errors() const;
    // Raises unless the library's cascade training can grow this network: a fully connected
    // shortcut network, an algorithm of whole epochs, and a non-empty pool of trainable
    // candidates within MaxCascadeCandidates.
    void CheckCascade() const;
    // The defaults of a new network, given to the library just made, and the sizes it has.
    void Start(std::span<const std::uint32_t> NeuronNumInLayer, std::optional<unsigned> seed);
    // Runs on Inputs scaled; the outputs, descaled, stay in FScaledOutputs.
    const float* RunScaled(std::span<const float> Inputs);
    // Sizes the buffers of scaled runs for the network in place.
    void StartScaling();

    struct FannDeleter {
        void operator()(PFann ann) const { fann_destroy(ann); }
    };
    using FannPtr = std::unique_ptr<struct fann, FannDeleter>;

    FannPtr FFann;
    float FConnectionRate = 0.0f;
    float FLearningRate = 0.0f;
    float FLearningMomentum = 0.0f;
    TFann_activationfunc_enum FActivationFunctionHidden{};
    TFann_activationfunc_enum FActivationFunctionOutput{};
    TFann_train_enum FTrainingAlgorithm{};
    // Sizes of the network's input and output layers (at least 1), cached so that Train and
    // Run can refuse short sequences without asking the library.
    std::uint32_t FInputsNeeded = 1;
    std::uint32_t FOutputsNeeded = 1;
    std::uint32_t FNumOutput = 0;
    bool FScaled = false;
    // A scaled run's inputs and outputs, scaled in place; kept so that runs do not allocate.
    std::vector<float> FScaledInputs, FScaledOutputs;
};
