// TBroxFann's test on a data file: the error measured on a copy, sample by sample as the file is
// read.

#include "BroxFann.h"

#include "TrainingDataFile.h"
#include "Translation.h"

#include <algorithm>
#include <cmath>
#include <vector>

TTestResult TBroxFann::TestOnFile(const QString& FileName) const
{
    // Testing changes the library's error measure and the neurons' values: a copy takes them,
    // so this network stays exactly as it was.
    const FannPtr copy(fann_copy(FFann.get()));
    if (!copy) throw Exception(Tr("TBroxFann", "ネットワークを作成できません"));
    PFann ann = copy.get();
    TTestResult result;
    const std::uint32_t outputs = fann_get_num_output(ann);
    result.MaxError.assign(outputs, 0.0f);
    // fann_test_data's own loop, one sample at a time as the file is read: no data set is held.
    // A scaled network is measured as it trains, on scaled values; its largest errors are in the
    // data's own units.
    std::vector<float> raw(outputs), descaled(outputs);
    fann_reset_MSE(ann);
    result.Samples = TTrainingDataFile::ForEachSample(
        FileName, fann_get_num_input(ann), outputs, [&](float* inputs, float* desired) {
            std::copy_n(desired, outputs, raw.begin());
            if (FScaled) {
                fann_scale_input(ann, inputs);
                fann_scale_output(ann, desired);
            }
            const float* out = fann_test(ann, inputs, desired);
            if (FScaled) {
                std::copy_n(out, outputs, descaled.begin());
                fann_descale_output(ann, descaled.data());
                out = descaled.data();
            }
            for (std::uint32_t k = 0; k < outputs; ++k) {
                // Written so that an error that is not a number shows, not hides.
                const float error = std::abs(raw[k] - out[k]);
                if (!(error <= result.MaxError[k])) result.MaxError[k] = error;
            }
        });
    result.MSE = fann_get_MSE(ann);
    result.BitFail = fann_get_bit_fail(ann);
    result.BitFailLimit = fann_get_bit_fail_limit(ann);
    return result;
}
