/*
 * Makes the network, then trains it press by press in slices of at most TPresses::Slice epochs.
 * Each slice goes through the recorder when a curve is asked for, otherwise straight through the
 * session. The error is checked and the hooks are called after every slice.
 */
#include "PressTraining.h"

#include <algorithm>
#include <cmath>

TPressesResult TrainPresses(TAdditionSession& session, const TPresses& presses,
                            const std::function<void(const TPressSlice&)>& sliceDone,
                            const std::function<void(int press)>& pressDone)
{
    session.EnsureNetwork();
    TBroxFann& net = session.Network();
    TPressesResult result;
    std::optional<TTaskRecorder> curve;
    // The curve's first point is the untrained network, taken before any epoch.
    if (presses.curveEvery) curve.emplace(session.Task(), *presses.curveEvery).Record(net);
    const auto see = [&](std::int64_t epochs) {
        // Only the first non-finite error is kept. It is checked at slice ends, so divergedBy is a
        // slice boundary, not the exact epoch.
        if (!result.divergedBy && !std::isfinite(net.GetMSE())) result.divergedBy = epochs;
    };
    std::int64_t epochs = 0;
    see(0);
    for (int press = 1; press <= presses.presses; ++press) {
        for (int done = 0; done < presses.epochs;) {
            // With 30000 epochs a press gives slices of 1000, so progress is reported 30 times.
            const int slice = std::min(TPresses::Slice, presses.epochs - done);
            if (curve) curve->Train(net, slice);
            else session.Train(slice);
            done += slice;
            epochs += slice;
            see(epochs);
            if (sliceDone) sliceDone({press, done, epochs});
        }
        if (pressDone) pressDone(press);
    }
    if (curve) {
        curve->Finish(net);
        result.curve = curve->Points();
    }
    return result;
}
