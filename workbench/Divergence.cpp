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
