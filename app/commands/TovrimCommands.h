#pragma once
// The demo's commands, apart from the window: the window hands in texts and a bitmap and
// shows the texts that come back.
//
//   Network()   the 2-5-2-1 network, made on first use and kept until Destroy().
//   Train()     trains it 30000 epochs over the 121 sums of 0..10 (one press of "学習").
//   ErrorText() the mean squared error since the network was made, as the window shows it.
//   Draw()      has the network draw itself into the window's bitmap.
//   Add()       runs the network on two number texts; returns the answer text.
//   Destroy()   frees the network.

#include "BroxFann.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class QImage;

// The demo's network: two inputs, hidden layers of 5 and 2 neurons, one output, fully connected.
inline constexpr std::array<std::uint32_t, 4> DemoLayers = {2, 5, 2, 1};
inline constexpr float DemoConnectionRate = 1.0f;
// Epochs of one press.
inline constexpr int DemoEpochs = 30000;

// One sample of the addition table: the sum a + b as the inputs a / 10 and b / 10 and the
// desired output (a + b) / 20.
struct TSample {
    int a, b;
    std::array<float, 2> inputs;
    std::array<float, 1> outputs;
};

// Each quotient is formed in extended precision and stored as a float, at compile time.
constexpr float Quotient(int k, int divisor)
{
    return static_cast<float>(static_cast<long double>(k) / divisor);
}

// All 121 sums of 0..10 in training order: (0, 0), (0, 1), ..., (0, 10), (1, 0), ..., (10, 10).
inline constexpr std::array<TSample, 121> Samples = [] {
    std::array<TSample, 121> samples{};
    for (int k = 0; k < 121; ++k) {
        const int a = k / 11, b = k % 11;
        samples[k] = {a, b, {Quotient(a, 10), Quotient(b, 10)}, {Quotient(a + b, 20)}};
    }
    return samples;
}();

// epochs passes over the samples, one training step each: the press's hot loop.
void TrainEpochs(TBroxFann& net, int epochs);

class TTovrimCommands {
public:
    // A seed makes the network's random start reproducible (tests, the command-line tool);
    // the window passes none.
    explicit TTovrimCommands(std::optional<unsigned> seed = std::nullopt);

    // The network, made on first use; every later call gives the same one.
    TBroxFann& Network();
    bool HasNetwork() const { return BroxFann != nullptr; }
    // Puts a network made elsewhere (a loaded file) in place of the one there is.
    void SetNetwork(std::unique_ptr<TBroxFann> network) { BroxFann = std::move(network); }

    // Trains the network further, making it first if there is none.
    void Train(int epochs = DemoEpochs);
    // "%9.7f" of the mean squared error since the network was made; needs a network.
    QString ErrorText() const;
    // Draws the network into bitmap; needs a network.
    void Draw(QImage& bitmap) const;
    // The answer text, or nothing at all while there is no network.
    std::optional<QString> Add(const QString& text1, const QString& text2);
    void Destroy();

private:
    const TBroxFann& Existing() const;

    std::unique_ptr<TBroxFann> BroxFann;
    std::optional<unsigned> FSeed;
};

// The answer for a network output: 20 times the output, rounded, halves to even; nothing when
// that is no whole number (an output that is not a number).
std::optional<std::int64_t> AnswerValue(float output);
// The answer text for a network output.
QString AnswerText(float output);
// The error text for a mean squared error.
QString MseText(float mse);
