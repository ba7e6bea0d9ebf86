/*
 * Gives a network a training set-up's items in one fixed order, changing only the items that are
 * set. Before changing anything, it checks that training data is present for the items that read
 * it.
 */
#include "TrainingSetup.h"

#include "ConstantInputs.h"
#include "Errors.h"
#include "Translation.h"

bool TTrainingSetup::NeedsData() const
{
    // Only these two items read the data: scaling measures the data's ranges, and Widrow and
    // Nguyen's start reads its inputs. A range start draws its weights without the data.
    return scale || (startWeights && startWeights->kind == TStartWeights::TKind::WidrowNguyen);
}

std::vector<std::uint32_t> TTrainingSetup::Apply(TBroxFann& net, const TTrainingDataFile* data,
                                                 std::optional<unsigned> seed) const
{
    // This check runs before any setter, so a refused set-up leaves net as it was.
    if (!data && NeedsData())
        throw Exception(TrS("TrainingSetup", "scaling and Widrow and Nguyen's start need training data"));
    if (algorithm) net.SetTrainingAlgorithm(*algorithm);
    if (learningRate) net.SetLearningRate(*learningRate);
    if (momentum) net.SetLearningMomentum(*momentum);
    if (hiddenFunction) net.SetActivationFunctionHidden(*hiddenFunction);
    if (outputFunction) net.SetActivationFunctionOutput(*outputFunction);
    if (errorFunction) net.SetTrainErrorFunction(*errorFunction);
    // Stays empty when there is no scaling.
    std::vector<std::uint32_t> constant;
    if (scale) {
        net.SetScalingFromData(*data);
        constant = ConstantInputs(*data);
    }
    if (startWeights) {
        if (startWeights->kind == TStartWeights::TKind::WidrowNguyen) net.InitWeights(*data, seed);
        else net.RandomizeWeights(startWeights->low, startWeights->high, seed);
    }
    // The settings are read, changed and written back whole, so the cascade settings not given
    // keep the network's own values.
    if (maxOutEpochs || maxCandEpochs || candidateGroups) {
        TCascadeSettings cascade = net.GetCascadeSettings();
        if (maxOutEpochs) cascade.maxOutEpochs = *maxOutEpochs;
        if (maxCandEpochs) cascade.maxCandEpochs = *maxCandEpochs;
        if (candidateGroups) cascade.candidateGroups = *candidateGroups;
        net.SetCascadeSettings(cascade);
    }
    return constant;
}
