// TBroxFann's test on training data: the error measured on a copy of the network, sample by
// sample (from a file, as it is read).

#include "BroxFann.h"
#include "BroxFannLibrary.h"

#include "TrainingDataFile.h"
#include "Translation.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// fann_test_data's own loop, one sample at a time: the library's error measure and bit fails on
// a copy of the network, the largest error of each output beside them. A scaled network is
// measured as it trains, on scaled values; its largest errors are in the data's own units.
class TTesting {
public:
    TTesting(PFann network, bool scaled, const TBroxFann::TTestedSample& tested)
        : FAnn(CopyFann(network)), FScaled(scaled), FTested(tested)
    {
        // Testing changes the library's error measure and the neurons' values: the copy takes
        // them, so the network tested stays exactly as it was.
        if (!FAnn) throw Exception(Tr("BroxFannTesting", "ネットワークを作成できません"));
        const std::uint32_t outputs = fann_get_num_output(FAnn.get());
        FResult.MaxError.assign(outputs, 0.0f);
        FRaw.resize(outputs);
        FDescaled.resize(outputs);
        fann_reset_MSE(FAnn.get());
    }

    std::uint32_t NumInput() const { return fann_get_num_input(FAnn.get()); }
    std::uint32_t NumOutput() const { return fann_get_num_output(FAnn.get()); }

    // inputs and desired are the sample's own, scaled in place for a scaled network.
    void Sample(float* inputs, float* desired)
    {
        PFann ann = FAnn.get();
        const std::uint32_t outputs = NumOutput();
        std::copy_n(desired, outputs, FRaw.begin());
        if (FScaled) {
            fann_scale_input(ann, inputs);
            fann_scale_output(ann, desired);
        }
        const float* out = fann_test(ann, inputs, desired);
        // The library counts a bit fail where the error reaches the limit, which an answer that
        // is not a number never does: such an answer is no nearer than any other.
        for (std::uint32_t k = 0; k < outputs; ++k)
            if (std::isnan(out[k])) ++FNotNumbers;
        if (FScaled) {
            std::copy_n(out, outputs, FDescaled.begin());
            fann_descale_output(ann, FDescaled.data());
            out = FDescaled.data();
        }
        for (std::uint32_t k = 0; k < outputs; ++k) {
            // Written so that an error that is not a number shows, not hides.
            const float error = std::abs(FRaw[k] - out[k]);
            if (!(error <= FResult.MaxError[k])) FResult.MaxError[k] = error;
        }
        if (FTested) FTested(std::span<const float>(out, outputs), FRaw);
        ++FResult.Samples;
    }

    TTestResult Result()
    {
        PFann ann = FAnn.get();
        FResult.MSE = fann_get_MSE(ann);
        FResult.BitFail = fann_get_bit_fail(ann) + FNotNumbers;
        FResult.BitFailLimit = fann_get_bit_fail_limit(ann);
        return FResult;
    }

private:
    struct FannDeleter {
        void operator()(PFann ann) const { fann_destroy(ann); }
    };
    std::unique_ptr<struct fann, FannDeleter> FAnn;
    bool FScaled;
    const TBroxFann::TTestedSample& FTested;
    TTestResult FResult;
    std::uint32_t FNotNumbers = 0;
    std::vector<float> FRaw, FDescaled;
};

} // namespace

TTestResult TBroxFann::TestOnFile(const QString& FileName, const TTestedSample& tested) const
{
    TTesting testing(FFann.get(), FScaled, tested);
    // No data set is held: each sample is tested as it is read.
    TTrainingDataFile::ForEachSample(FileName, testing.NumInput(), testing.NumOutput(),
                                     [&](float* inputs, float* desired) { testing.Sample(inputs, desired); });
    return testing.Result();
}

TTestResult TBroxFann::TestOnData(const TTrainingDataFile& data, const TTestedSample& tested) const
{
    CheckData(data);
    TTesting testing(FFann.get(), FScaled, tested);
    // A sample's values are scaled in place: a scaled network tests copies of them.
    const fann_train_data* set = data.Data();
    std::vector<float> inputs(set->num_input), desired(set->num_output);
    for (std::uint32_t i = 0; i < set->num_data; ++i) {
        std::copy_n(set->input[i], set->num_input, inputs.begin());
        std::copy_n(set->output[i], set->num_output, desired.begin());
        testing.Sample(inputs.data(), desired.data());
    }
    return testing.Result();
}
