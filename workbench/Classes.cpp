/*
 * Turns rows of outputs into classes and counts how a network's answers match the desired classes.
 * AnswerClass applies the decision rule to any row. OneHotClass recognises a one-hot row and
 * carries the low value (0 or -1) from row to row through a reference, so OneHotClasses and
 * TClassTally each keep one low for a whole data set. TClassTally fills a TClassReport's confusion
 * counts, and Right, Accuracy and Scores are derived from those counts.
 */
#include "Classes.h"

#include "Errors.h"
#include "Translation.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// The class of a one-hot row whose low value agrees with low (set from the first row that shows
// one): the output that is 1, or for one output 1 where it is 1 and 0 where it is low. Nothing
// for a row that is not one-hot.
std::optional<std::uint32_t> OneHotClass(std::span<const float> values, std::optional<float>& low)
{
    std::size_t ones = 0;
    std::uint32_t one = 0;
    for (std::uint32_t k = 0; k < values.size(); ++k) {
        if (values[k] == 1.0f) {
            ++ones;
            one = k;
            continue;
        }
        // Any value other than 1 must be 0 or -1 and must match the low seen so far: rows [1, 0]
        // then [-1, 1] fail at the -1.
        if ((values[k] != 0.0f && values[k] != -1.0f) || (low && *low != values[k])) return std::nullopt;
        low = values[k];
    }
    // With one output, ones is 0 or 1, so a 1 gives class 1 and a low value gives class 0.
    if (values.size() == 1) return static_cast<std::uint32_t>(ones);
    // Several outputs need exactly one 1: a row of all low values, or one with two 1s, is not
    // one-hot.
    if (ones != 1) return std::nullopt;
    return one;
}

} // namespace

std::optional<std::uint32_t> AnswerClass(std::span<const float> outputs, float threshold)
{
    if (outputs.size() == 1) {
        if (std::isnan(outputs[0])) return std::nullopt;
        return outputs[0] >= threshold ? 1 : 0;
    }
    std::optional<std::uint32_t> best;
    // The strict > keeps the lowest index among equal largest outputs, and NaN never wins: [0.2,
    // NaN, 0.7, 0.7] gives 2. The result is nothing only when every output is NaN or there are
    // none.
    for (std::uint32_t k = 0; k < outputs.size(); ++k)
        if (!std::isnan(outputs[k]) && (!best || outputs[k] > outputs[*best])) best = k;
    return best;
}

std::optional<std::vector<std::uint32_t>> OneHotClasses(const TTrainingDataFile& data)
{
    // The low value is shared across all rows, and the first row that is not one-hot ends the
    // whole answer with nothing.
    const fann_train_data* set = data.Data();
    std::optional<float> low;
    std::vector<std::uint32_t> classes(set->num_data);
    for (std::uint32_t i = 0; i < set->num_data; ++i) {
        const std::optional<std::uint32_t> k = OneHotClass(std::span<const float>(set->output[i], set->num_output), low);
        if (!k) return std::nullopt;
        classes[i] = *k;
    }
    return classes;
}

std::vector<std::string> DefaultClassNames(std::uint32_t numOutput)
{
    if (numOutput == 1) return {"0", "1"};
    std::vector<std::string> names;
    for (std::uint32_t k = 1; k <= numOutput; ++k) names.push_back(std::to_string(k));
    return names;
}

std::uint64_t TClassReport::Right() const
{
    std::uint64_t right = 0;
    for (std::uint32_t k = 0; k < Classes(); ++k) right += Count(k, k);
    return right;
}

float TClassReport::Accuracy() const
{
    // samples also counts unanswered rows and rows without a desired class, so those lower the
    // accuracy.
    return samples == 0 ? 0.0f : static_cast<float>(static_cast<double>(Right()) / static_cast<double>(samples));
}

TClassScores TClassReport::Scores(std::uint32_t k) const
{
    TClassScores scores;
    std::uint64_t answered = 0;
    // Column k summed gives the answers k; row k plus its unanswered count gives the samples whose
    // desired class is k.
    for (std::uint32_t j = 0; j < Classes(); ++j) {
        answered += Count(j, k);
        scores.samples += Count(k, j);
    }
    scores.samples += unanswered[k];
    const auto ratio = [](std::uint64_t a, std::uint64_t b) {
        return static_cast<float>(static_cast<double>(a) / static_cast<double>(b));
    };
    const std::uint64_t right = Count(k, k);
    if (answered > 0) scores.precision = ratio(right, answered);
    if (scores.samples > 0) scores.recall = ratio(right, scores.samples);
    // F1 is set only when both scores are defined; p = r = 0 gives 0 instead of a division by
    // zero.
    if (scores.precision && scores.recall) {
        const double p = *scores.precision, r = *scores.recall;
        scores.f1 = p + r == 0.0 ? 0.0f : static_cast<float>(2.0 * p * r / (p + r));
    }
    return scores;
}

TClassTally::TClassTally(std::uint32_t numOutput, std::vector<std::string> names, float threshold)
    : FThreshold(threshold)
{
    // One output still gives two classes, 0 and 1, so the matrix is 2 by 2.
    const std::uint32_t classes = numOutput == 1 ? 2 : numOutput;
    if (names.empty()) names = DefaultClassNames(numOutput);
    if (names.size() != classes)
        throw Exception(Tr("Classes", "%1 class names for %2 classes")
                            .arg(QString::number(names.size()), QString::number(classes)));
    FReport.classes = std::move(names);
    if (numOutput == 1) FReport.threshold = threshold;
    FReport.confusion.assign(std::size_t{classes} * classes, 0);
    FReport.unanswered.assign(classes, 0);
}

void TClassTally::Add(std::span<const float> outputs, std::span<const float> desired)
{
    // One-hot rows give their class whatever the threshold; other data is decided like answers.
    std::optional<std::uint32_t> want = FOneHot ? OneHotClass(desired, FLow) : std::nullopt;
    // The first row that is not one-hot turns FOneHot off for good: that row and every later row
    // are decided by AnswerClass, while earlier rows keep their one-hot class.
    if (!want) {
        FOneHot = false;
        want = AnswerClass(desired, FThreshold);
    }
    const std::optional<std::uint32_t> answer = AnswerClass(outputs, FThreshold);
    // Counted before the check below, so a row with no desired class is in samples but in no cell.
    ++FReport.samples;
    // Desired values are a data file's, which are numbers.
    if (!want) return;
    // Row want, column answer of the row-major matrix: with 3 classes, want 2 and answer 0 is cell
    // 6.
    if (answer)
        ++FReport.confusion[std::size_t{*want} * FReport.classes.size() + *answer];
    else
        ++FReport.unanswered[*want];
}
