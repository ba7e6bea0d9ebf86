#pragma once
// The demo's session, apart from the window: one network at a time, which the window's buttons
// train and ask; the window hands in texts and a bitmap and shows the texts that come back.
// What the network learns comes from a TTask (Task.h).
//
//   EnsureNetwork()  makes the task's network on first use; it is kept until Destroy().
//   Train()          trains it one press: the task's epochs over its samples ("学習").
//   ErrorText()      the mean squared error since the network was made, as the window shows it.
//   Draw()           has the network draw itself into the window's bitmap.
//   Add()            runs the network on two number texts; returns the answer text ("加算").
//   Destroy()        frees the network.

#include "BroxFann.h"
#include "Task.h"

#include <QString>

#include <memory>
#include <optional>

class QImage;

class TAdditionSession {
public:
    // A seed makes the network's random start reproducible (tests, the command-line tool);
    // the window passes none.
    explicit TAdditionSession(std::optional<unsigned> seed = std::nullopt, const TTask& task = AdditionTask());

    // Makes the network unless there is one.
    void EnsureNetwork();
    // The network, made on first use; every later call gives the same one.
    TBroxFann& Network();
    bool HasNetwork() const { return BroxFann != nullptr; }
    // Puts a network made elsewhere (a loaded file) in place of the one there is.
    void SetNetwork(std::unique_ptr<TBroxFann> network) { BroxFann = std::move(network); }
    const TTask& Task() const { return FTask; }

    // Trains the network further, making it first if there is none.
    void Train() { Train(FTask.Epochs()); }
    void Train(int epochs);
    // "%9.7f" of the mean squared error since the network was made; needs a network.
    QString ErrorText() const;
    // Draws the network into bitmap; needs a network. Built with the diagram (Qt Gui).
    void Draw(QImage& bitmap) const;
    // The answer text, or nothing at all while there is no network.
    std::optional<QString> Add(const QString& text1, const QString& text2);
    void Destroy();

private:
    const TBroxFann& Existing() const;

    const TTask& FTask;
    std::unique_ptr<TBroxFann> BroxFann;
    std::optional<unsigned> FSeed;
};

// The error text for a mean squared error.
QString MseText(float mse);
