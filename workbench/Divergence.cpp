/*
 * Refuses a network whose error or weights are not finite by raising Exception with a translated
 * text; each function returns quietly while IsFinite holds. TDivergence::Refuse picks the text
 * from the step kind and the first step that See recorded.
 */
#include "Divergence.h"

#include "Translation.h"

void RefuseDiverged(const TBroxFann& net, std::optional<std::int64_t> byEpoch)
{
    if (net.IsFinite()) return;
    if (!byEpoch)
        throw Exception(Tr("Divergence", "the training diverged: the error or the weights are not finite numbers. "
                                         "The network is not saved"));
    throw Exception(Tr("Divergence", "the training diverged (by epoch %1): the error or the weights are not finite "
                                     "numbers. The network is not saved")
                        .arg(QString::number(*byEpoch)));
}

void RefuseNotFiniteWhenLoaded(const TBroxFann& net, const QString& name)
{
    if (net.IsFinite()) return;
    throw Exception(Tr("Divergence", "%1: the network is not finite when loaded: its weights are not all finite "
                                     "numbers, which no training mends")
                        .arg(name));
}

void TDivergence::Refuse(const TBroxFann& net) const
{
    // An Epoch training, a training with no recorded step, or a finite net goes to
    // RefuseDiverged's text. Only a Neuron training with a recorded step reaches the text below;
    // for example, FFirst 3 gives "with 3 neurons added".
    if (FStep == TStep::Epoch || !FFirst || net.IsFinite()) {
        RefuseDiverged(net, FFirst);
        return;
    }
    throw Exception(Tr("Divergence", "the training diverged (with %1 neurons added): the error or the weights are "
                                     "not finite numbers. The network is not saved")
                        .arg(QString::number(*FFirst)));
}
