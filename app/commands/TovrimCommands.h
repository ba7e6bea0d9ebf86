#pragma once
// The demo's commands, apart from the window: the window hands in texts and a bitmap and
// shows the texts that come back.
//
//   Train()  creates the 2-5-2-1 network on first use and trains it 30000 epochs over the
//            121 sums of 0..10; returns the error text.
//   Draw()   has the network draw itself into the window's bitmap.
//   Add()    runs the network on two number texts; returns the answer text.
//   Destroy() frees the network.

#include "BroxFann.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>

class QImage;

// The samples' values, each quotient formed in extended precision and stored as a float:
// k / 10 for the inputs, k / 20 for the desired output. Computed at compile time, not per step.
template <int Count, int Divisor>
constexpr std::array<float, Count> Quotients()
{
    std::array<float, Count> q{};
    for (int k = 0; k < Count; ++k) q[k] = static_cast<float>(static_cast<long double>(k) / Divisor);
    return q;
}
inline constexpr auto Tenths = Quotients<11, 10>();
inline constexpr auto Twentieths = Quotients<21, 20>();

class TTovrimCommands {
public:
    static constexpr int Epochs = 30000;

    // A seed makes the network's random start reproducible (tests, the command-line tool);
    // the window passes none.
    explicit TTovrimCommands(std::optional<unsigned> seed = std::nullopt);

    // The train command's training and error text ("%9.7f" of the mean squared error since
    // the network was created). Every call trains the same network further.
    QString Train(int epochs = Epochs);
    // The train command's drawing; needs a network.
    void Draw(QImage& bitmap) const;
    // The add command: the answer text, or nothing at all while there is no network.
    std::optional<QString> Add(const QString& text1, const QString& text2);
    void Destroy();

    bool HasNetwork() const { return BroxFann != nullptr; }
    TBroxFann* Network() const { return BroxFann.get(); }
    // Puts a network made elsewhere (a loaded file) in place of the one there is.
    void SetNetwork(std::unique_ptr<TBroxFann> network) { BroxFann = std::move(network); }

private:
    std::unique_ptr<TBroxFann> BroxFann;
    std::optional<unsigned> FSeed;
};

// The answer text for a network output: 20 times the output, rounded, halves to even.
QString AnswerText(float output);
// The error text for a mean squared error.
QString ErrorText(float mse);
