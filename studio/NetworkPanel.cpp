/*
 * Turns the network step's form into a TNetworkChoice and back. Each combo box stores its enum's
 * integer code as item data, so reading and setting a choice goes through codes, not through the
 * shown texts. Every edit emits Changed. Choosing an algorithm or the shortcut option also shows
 * or hides the settings that depend on it. Choice validates the hidden-layer text and reports the
 * problem in the form's error label.
 */
#include "NetworkPanel.h"
#include "ui_NetworkPanel.h"

#include "Names.h"
#include "Translation.h"

#include <QSignalBlocker>

namespace {

// Items are added in the order the choice offers them. Each item shows the code's short name and
// carries the code as an int in its data.
template <typename Enum>
void Offer(QComboBox* box, const TChoice<Enum>& choice)
{
    for (const Enum code : choice.offered)
        box->addItem(QString::fromStdString(ShortName(code)), QVariant(static_cast<int>(code)));
}

template <typename Enum>
Enum Chosen(const QComboBox* box)
{
    // Turns the current item's data back into the enum. This relies on Offer having stored the
    // code as an int.
    return static_cast<Enum>(box->currentData().toInt());
}

template <typename Enum>
void Choose(QComboBox* box, Enum code)
{
    // findData gives -1 for a code the box does not offer. The max then selects the first item
    // instead of leaving the box with no selection.
    box->setCurrentIndex(std::max(0, box->findData(QVariant(static_cast<int>(code)))));
}

} // namespace

TNetworkPanel::TNetworkPanel(QWidget* parent) : QWidget(parent), FUi(std::make_unique<Ui::NetworkPanel>())
{
    FUi->setupUi(this);
    Offer(FUi->hiddenFunction, TrainableFunctions());
    Offer(FUi->outputFunction, TrainableFunctions());
    Offer(FUi->algorithm, TrainingAlgorithms());
    Offer(FUi->errorFunction, ErrorFunctions());
    // The defaults are set before any signal is connected, so filling the form does not pass
    // through the Changed connections below.
    SetChoice(TNetworkChoice{});
    connect(FUi->algorithm, &QComboBox::currentIndexChanged, this, &TNetworkPanel::AlgorithmChosen);
    connect(FUi->hidden, &QLineEdit::textChanged, this, &TNetworkPanel::Changed);
    for (QComboBox* box : {FUi->hiddenFunction, FUi->outputFunction, FUi->errorFunction})
        connect(box, &QComboBox::currentIndexChanged, this, &TNetworkPanel::Changed);
    for (QDoubleSpinBox* box : {FUi->learningRate, FUi->momentum})
        connect(box, &QDoubleSpinBox::valueChanged, this, &TNetworkPanel::Changed);
    for (QSpinBox* box : {FUi->maxEpochs, FUi->patience}) connect(box, &QSpinBox::valueChanged, this, &TNetworkPanel::Changed);
    connect(FUi->scale, &QCheckBox::toggled, this, &TNetworkPanel::Changed);
    connect(FUi->connectionRate, &QDoubleSpinBox::valueChanged, this, &TNetworkPanel::Changed);
    // The shortcut option changes which widgets are shown, so the visibility is updated before the
    // change is announced.
    connect(FUi->shortcut, &QCheckBox::toggled, this, [this] {
        ShortcutChosen();
        emit Changed();
    });
}

TNetworkPanel::~TNetworkPanel() = default;

std::optional<TNetworkChoice> TNetworkPanel::Choice() const
{
    // Choice is const, but it still sets or clears the error label through FUi, so each call
    // leaves the shown message in step with the current text.
    const auto hidden = ParseHiddenLayers(FUi->hidden->text());
    if (!hidden) {
        FUi->error->setText(Tr("NetworkPanel", "Hidden layers: whole numbers of neurons, e.g. 8 or 16 8."));
        return std::nullopt;
    }
    FUi->error->clear();
    TNetworkChoice choice;
    choice.hidden = *hidden;
    choice.connectionRate = static_cast<float>(FUi->connectionRate->value());
    choice.shortcut = FUi->shortcut->isChecked();
    choice.hiddenFunction = Chosen<TFann_activationfunc_enum>(FUi->hiddenFunction);
    choice.outputFunction = Chosen<TFann_activationfunc_enum>(FUi->outputFunction);
    choice.algorithm = Chosen<TFann_train_enum>(FUi->algorithm);
    choice.learningRate = static_cast<float>(FUi->learningRate->value());
    choice.momentum = static_cast<float>(FUi->momentum->value());
    choice.errorFunction = Chosen<TFann_errorfunc_enum>(FUi->errorFunction);
    choice.scale = FUi->scale->isChecked();
    choice.maxEpochs = static_cast<std::uint32_t>(FUi->maxEpochs->value());
    choice.patience = static_cast<std::uint32_t>(FUi->patience->value());
    return choice;
}

void TNetworkPanel::SetChoice(const TNetworkChoice& choice)
{
    {
        // Only the algorithm box is blocked, so AlgorithmChosen does not run in the middle of
        // filling the form. It runs once below, after every value is set.
        const QSignalBlocker b(FUi->algorithm);
        QStringList sizes;
        for (const std::uint32_t size : choice.hidden) sizes << QString::number(size);
        // Hidden sizes {16, 8} are written as "16 8", which ParseHiddenLayers reads back as the
        // same list.
        FUi->hidden->setText(sizes.join(QLatin1Char(' ')));
        FUi->connectionRate->setValue(choice.connectionRate);
        FUi->shortcut->setChecked(choice.shortcut);
        Choose(FUi->hiddenFunction, choice.hiddenFunction);
        Choose(FUi->outputFunction, choice.outputFunction);
        Choose(FUi->algorithm, choice.algorithm);
        FUi->learningRate->setValue(choice.learningRate);
        FUi->momentum->setValue(choice.momentum);
        Choose(FUi->errorFunction, choice.errorFunction);
        FUi->scale->setChecked(choice.scale);
        FUi->maxEpochs->setValue(static_cast<int>(choice.maxEpochs));
        FUi->patience->setValue(static_cast<int>(choice.patience));
    }
    // Visibility is set from the new values, because neither handler ran while the form was being
    // filled.
    ShortcutChosen();
    AlgorithmChosen();
}

QComboBox* TNetworkPanel::Algorithms() const
{
    return FUi->algorithm;
}

QComboBox* TNetworkPanel::HiddenFunctions() const
{
    return FUi->hiddenFunction;
}

QDoubleSpinBox* TNetworkPanel::LearningRate() const
{
    return FUi->learningRate;
}

QDoubleSpinBox* TNetworkPanel::Momentum() const
{
    return FUi->momentum;
}

QDoubleSpinBox* TNetworkPanel::ConnectionRate() const
{
    return FUi->connectionRate;
}

void TNetworkPanel::ShortcutChosen()
{
    // A shortcut network is fully connected: no rate to choose.
    FUi->connectionRate->setVisible(!FUi->shortcut->isChecked());
    FUi->connectionRateLabel->setVisible(!FUi->shortcut->isChecked());
}

void TNetworkPanel::AlgorithmChosen()
{
    // Only what the algorithm takes is offered: the other settings are hidden, not just greyed.
    const auto algorithm = Chosen<TFann_train_enum>(FUi->algorithm);
    // The rules come from TakesLearningRate and TakesMomentum, the same ones SetupFor and the
    // command script use. What is shown therefore matches what training and the commands pass on.
    FUi->learningRate->setVisible(TakesLearningRate(algorithm));
    FUi->learningRateLabel->setVisible(TakesLearningRate(algorithm));
    FUi->momentum->setVisible(TakesMomentum(algorithm));
    FUi->momentumLabel->setVisible(TakesMomentum(algorithm));
    // Changed is emitted here as well, so an algorithm change counts as an edit even though this
    // handler is connected instead of Changed.
    emit Changed();
}
