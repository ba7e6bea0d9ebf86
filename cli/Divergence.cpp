/*
 * Throws a Japanese-language Exception unless the network is finite, adding the epoch by which
 * that was seen when one is given.
 */
#include "Divergence.h"

#include <string>

void RefuseDiverged(const TBroxFann& net, std::optional<std::int64_t> byEpoch)
{
    if (net.IsFinite()) return;
    throw Exception("学習が発散しました" +
                    (byEpoch ? "（" + std::to_string(*byEpoch) + " エポックまでに）" : std::string()) +
                    ": 誤差か重みが有限の数ではありません。ネットワークは保存しません");
}
