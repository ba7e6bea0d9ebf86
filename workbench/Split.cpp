/*
 * Carries out the split rule. Deal runs every split: it takes each sample's class from ClassesOf,
 * the class-by-part table from ClassesInParts and a shuffled order from TRandom, then deals the
 * samples out. ClassesInParts builds the table with TAllocation, which starts each cell at its
 * rounded-down quota. It then places the remaining samples in up to four phases of rising part
 * caps, each a greedy pass followed by augmenting paths. PartSizes gives the sizes that one of
 * those phases aims for. The fold helpers and WriteData work on a finished TSplit or on lists of
 * indices into the data.
 */
#include "Split.h"

#include "Classes.h"
#include "Errors.h"
#include "Random.h"
#include "Translation.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

namespace {

void CheckFractions(std::span<const double> fractions)
{
    if (fractions.size() < 2) throw Exception(Tr("Split", "at least two parts are needed"));
    // The test is written as a negation so that NaN, which fails every comparison, is refused as
    // well.
    for (const double f : fractions)
        if (!(f > 0.0 && std::isfinite(f))) throw Exception(Tr("Split", "every fraction must be a number above 0"));
}

double Sum(std::span<const double> fractions)
{
    double sum = 0.0;
    for (const double f : fractions) sum += f;
    return sum;
}

// n * f / sum, in double precision as step 2 states it.
double Quota(std::uint64_t n, double f, double sum)
{
    return static_cast<double>(n) * f / sum;
}

// Step 3 as a flow: the classes' extra samples (above their floors) are units that travel from
// their class to a part, through cells that may take one more (or, as a last resort, any number)
// and into parts that may take more.
class TAllocation {
public:
    // Fills the table row-major, cell j * FP + i for class j and part i, with each floor. FRoom
    // marks cells whose quota has a fractional part, so they may take one more. Example: a class
    // of 5 samples in three parts of fraction 1 has a quota of about 1.67 each, so its floors are
    // 1, 1, 1, each cell has room 1, and FLeft is 2.
    TAllocation(std::span<const std::uint32_t> classSamples, std::span<const double> fractions)
        : FK(classSamples.size()), FP(fractions.size()), FCount(classSamples.begin(), classSamples.end()),
          FX(FK * FP), FLow(FK * FP), FRoom(FK * FP), FLeft(FK), FHave(FP)
    {
        const double sum = Sum(fractions);
        for (std::size_t j = 0; j < FK; ++j) {
            std::uint32_t placed = 0;
            for (std::size_t i = 0; i < FP; ++i) {
                const double quota = Quota(FCount[j], fractions[i], sum);
                const auto low = static_cast<std::uint32_t>(std::floor(quota));
                FLow[j * FP + i] = FX[j * FP + i] = low;
                FRoom[j * FP + i] = quota > low ? 1 : 0;
                FHave[i] += low;
                placed += low;
            }
            FLeft[j] = FCount[j] - placed;
        }
    }

    // Places what is left with the parts taking at most cap[i] samples; last, unbounded cells.
    void Phase(const std::vector<std::uint64_t>& cap, bool unbounded)
    {
        // The cap and mode are kept in members so that CellTakes, CellGives, Wanted and Augment
        // all see them for the whole phase.
        FCap = cap;
        FUnbounded = unbounded;
        for (std::size_t j = 0; j < FK; ++j)
            while (FLeft[j] > 0) {
                std::optional<std::size_t> best;
                for (std::size_t i = 0; i < FP; ++i)
                    if (CellTakes(j, i) && FHave[i] < FCap[i] && (!best || Wanted(i) > Wanted(*best))) best = i;
                // No part can take this class's next sample directly; whatever remains is left to
                // Augment.
                if (!best) break;
                ++FX[j * FP + *best];
                ++FHave[*best];
                --FLeft[j];
            }
        // Each successful Augment places one sample. The loop ends once no path leads from a class
        // with samples left to a part below its cap.
        while (Augment()) {
        }
    }

    bool Done() const
    {
        return std::all_of(FLeft.begin(), FLeft.end(), [](std::uint32_t n) { return n == 0; });
    }
    std::vector<std::uint32_t> Counts() const { return FX; }

private:
    std::uint64_t Wanted(std::size_t i) const { return FCap[i] - FHave[i]; }
    // Bounded, a cell may hold its floor, or one more when its quota has a fractional part;
    // unbounded, it may hold up to its whole class.
    bool CellTakes(std::size_t j, std::size_t i) const
    {
        return FUnbounded ? FX[j * FP + i] < FCount[j] : FX[j * FP + i] < FLow[j * FP + i] + FRoom[j * FP + i];
    }
    bool CellGives(std::size_t j, std::size_t i) const
    {
        // A cell gives up a sample only while it is above its floor (bounded) or above 0
        // (unbounded), so moving a sample out never breaks the bound that CellTakes keeps.
        return FX[j * FP + i] > (FUnbounded ? 0 : FLow[j * FP + i]);
    }

    // One unit along the shortest path from a class with units left to a part with room,
    // through parts that give up a sample of another class to that class's next part.
    bool Augment()
    {
        // Nodes: classes 0..K-1, parts K..K+P-1.
        const std::size_t none = FK + FP;
        // previous holds, for each node reached, the node it was reached from; none marks the
        // starting classes.
        std::vector<std::size_t> previous(FK + FP, none);
        std::vector<bool> seen(FK + FP, false);
        std::vector<std::size_t> queue;
        // The starting classes are queued in index order, so the breadth-first search tries the
        // lowest-numbered ones first.
        for (std::size_t j = 0; j < FK; ++j)
            if (FLeft[j] > 0) {
                queue.push_back(j);
                seen[j] = true;
            }
        for (std::size_t at = 0; at < queue.size(); ++at) {
            const std::size_t node = queue[at];
            if (node < FK) {
                for (std::size_t i = 0; i < FP; ++i)
                    if (!seen[FK + i] && CellTakes(node, i)) {
                        seen[FK + i] = true;
                        previous[FK + i] = node;
                        queue.push_back(FK + i);
                    }
                continue;
            }
            const std::size_t part = node - FK;
            // The first part reached below its cap ends the search. Walking back, each
            // class-to-part step adds a sample to its cell and each part-to-class step takes one
            // away. Every part but the last keeps its total, and only the starting class loses a
            // unit still left.
            if (FHave[part] < FCap[part]) {
                ++FHave[part];
                std::size_t to = node;
                for (;;) {
                    const std::size_t from = previous[to];
                    if (to >= FK) {
                        ++FX[from * FP + (to - FK)];
                    } else {
                        --FX[to * FP + (from - FK)];
                    }
                    // Only a starting class has no predecessor; every class reached later has a
                    // part before it.
                    if (from < FK && previous[from] == none) {
                        --FLeft[from];
                        return true;
                    }
                    to = from;
                }
            }
            // From a full part, the search goes on to each class that could move one of its
            // samples out of that part.
            for (std::size_t j = 0; j < FK; ++j)
                if (!seen[j] && CellGives(j, part)) {
                    seen[j] = true;
                    previous[j] = node;
                    queue.push_back(j);
                }
        }
        // No path exists: the phase's caps and the cells' bounds allow no more.
        return false;
    }

    std::size_t FK, FP;
    std::vector<std::uint32_t> FCount;
    std::vector<std::uint32_t> FX, FLow, FRoom;
    std::vector<std::uint32_t> FLeft;
    std::vector<std::uint64_t> FHave, FCap;
    bool FUnbounded = false;
};

// The classes of data's samples (all 0 when unstratified) and how many classes there are.
struct TClassesOf {
    std::vector<std::uint32_t> of;
    std::uint32_t count = 1;
    bool stratified = false;
};

TClassesOf ClassesOf(const TTrainingDataFile& data, TStratify stratify)
{
    TClassesOf classes;
    std::optional<std::vector<std::uint32_t>> oneHot;
    if (stratify == TStratify::IfOneHot) oneHot = OneHotClasses(data);
    if (oneHot) {
        classes.of = std::move(*oneHot);
        // The class count is the output count, but never below 2.
        classes.count = std::max<std::uint32_t>(data.NumOutput(), 2);
        classes.stratified = true;
    } else {
        // Unstratified: a single class 0 holds every sample.
        classes.of.assign(data.Samples(), 0);
    }
    return classes;
}

TSplit Deal(const TTrainingDataFile& data, std::span<const double> fractions, std::uint64_t seed, TStratify stratify)
{
    const std::uint32_t n = data.Samples();
    const TClassesOf classes = ClassesOf(data, stratify);
    std::vector<std::uint32_t> classSamples(classes.count, 0);
    for (const std::uint32_t c : classes.of) ++classSamples[c];
    // wanted is the class-by-part table. Each class's row adds up to that class's sample count,
    // and the dealing below relies on this.
    std::vector<std::uint32_t> wanted = ClassesInParts(classSamples, fractions);
    const std::size_t parts = fractions.size();
    for (std::size_t i = 0; i < parts; ++i) {
        std::uint64_t size = 0;
        for (std::size_t c = 0; c < classes.count; ++c) size += wanted[c * parts + i];
        // Empty parts are refused before any shuffling. Example: 10 samples with fractions 0.99
        // and 0.01 give quotas of about 9.9 and 0.1 and floors 9 and 0. The larger remainder takes
        // the leftover sample, giving sizes 10 and 0, so part 2 is refused.
        if (size == 0)
            throw Exception(Tr("Split", "part %1 would hold no samples: %2 samples are too few")
                                .arg(QString::number(i + 1), QString::number(n)));
    }

    std::vector<std::uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    // The indices are shuffled, not the data, so each part lists positions in the unchanged data
    // set.
    TRandom(seed).Shuffle(std::span<std::uint32_t>(order));

    TSplit split;
    split.stratified = classes.stratified;
    split.parts.resize(parts);
    // Each class fills the parts in their order: its next part only moves on.
    std::vector<std::size_t> next(classes.count, 0);
    for (const std::uint32_t sample : order) {
        const std::uint32_t c = classes.of[sample];
        while (wanted[c * parts + next[c]] == 0) ++next[c];
        --wanted[c * parts + next[c]];
        split.parts[next[c]].push_back(sample);
    }
    return split;
}

} // namespace

// Checks each fraction but not how many there are; that check is left to the callers.
std::vector<std::uint32_t> PartSizes(std::uint32_t samples, std::span<const double> fractions)
{
    for (const double f : fractions)
        if (!(f > 0.0 && std::isfinite(f))) throw Exception(Tr("Split", "every fraction must be a number above 0"));
    const double sum = Sum(fractions);
    std::vector<std::uint32_t> sizes(fractions.size());
    std::vector<double> remainders(fractions.size());
    std::uint64_t placed = 0;
    for (std::size_t i = 0; i < fractions.size(); ++i) {
        const double quota = Quota(samples, fractions[i], sum);
        sizes[i] = static_cast<std::uint32_t>(std::floor(quota));
        remainders[i] = quota - sizes[i];
        placed += sizes[i];
    }
    std::vector<std::size_t> order(fractions.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // stable_sort keeps equal remainders in part order, so the lower-numbered part gets the extra
    // sample first.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return remainders[a] > remainders[b]; });
    // Example: 10 samples in three fractions of 1 have a quota of about 3.33 each, floors 3, 3, 3,
    // one sample left over and equal remainders, so the sizes are 4, 3, 3.
    for (std::size_t k = 0; placed < samples && k < order.size(); ++k, ++placed) ++sizes[order[k]];
    return sizes;
}

std::vector<std::uint32_t> ClassesInParts(std::span<const std::uint32_t> classSamples, std::span<const double> fractions)
{
    const std::uint64_t n = std::accumulate(classSamples.begin(), classSamples.end(), std::uint64_t{0});
    // The total must fit in the 32 bits that PartSizes takes.
    if (n > UINT32_MAX) throw ERangeError();
    const std::vector<std::uint32_t> sizes = PartSizes(static_cast<std::uint32_t>(n), fractions);
    const double sum = Sum(fractions);
    // exact holds step 2's sizes, widened to match the caps' type.
    std::vector<std::uint64_t> low(fractions.size()), high(fractions.size()), exact(sizes.begin(), sizes.end());
    for (std::size_t i = 0; i < fractions.size(); ++i) {
        const double quota = Quota(n, fractions[i], sum);
        low[i] = static_cast<std::uint64_t>(std::floor(quota));
        high[i] = static_cast<std::uint64_t>(std::ceil(quota));
    }
    TAllocation allocation(classSamples, fractions);
    // Every part its size rounded down first, so that no part ends below it; then the sizes of
    // step 2; then rounded up; and should the classes still not fit (which the rounding of a
    // table with whole row sums does not allow), any cell.
    allocation.Phase(low, false);
    allocation.Phase(exact, false);
    allocation.Phase(high, false);
    // The unbounded phase lets any cell hold up to its whole class and any part up to all n
    // samples, so its greedy pass places every sample still left.
    if (!allocation.Done()) allocation.Phase(std::vector<std::uint64_t>(fractions.size(), n), true);
    return allocation.Counts();
}

TSplit SplitByFractions(const TTrainingDataFile& data, std::span<const double> fractions, std::uint64_t seed,
                        TStratify stratify)
{
    // CheckFractions requires two or more valid fractions; Deal then refuses any part that would
    // be empty.
    CheckFractions(fractions);
    return Deal(data, fractions, seed, stratify);
}

TSplit SplitIntoFolds(const TTrainingDataFile& data, std::uint32_t folds, std::uint64_t seed, TStratify stratify)
{
    if (folds < 2) throw Exception(Tr("Split", "at least two folds are needed"));
    // More folds than samples would leave some fold empty, so this is refused before Deal runs.
    if (folds > data.Samples())
        throw Exception(Tr("Split", "%1 folds of %2 samples: at most one fold a sample")
                            .arg(QString::number(folds), QString::number(data.Samples())));
    // Equal fractions of 1 make the largest-remainder sizes differ by at most one, with the extra
    // samples going to the first folds.
    const std::vector<double> equal(folds, 1.0);
    return Deal(data, equal, seed, stratify);
}

std::vector<std::uint32_t> FoldOfEachSample(const TTrainingDataFile& data, std::uint32_t folds, std::uint64_t seed,
                                            TStratify stratify)
{
    const TSplit split = SplitIntoFolds(data, folds, seed, stratify);
    std::vector<std::uint32_t> fold(data.Samples());
    // Each sample lies in exactly one part, so every entry of fold is set.
    for (std::uint32_t k = 0; k < split.parts.size(); ++k)
        for (const std::uint32_t sample : split.parts[k]) fold[sample] = k;
    return fold;
}

TTrainingDataFile HeldOutFold(const TTrainingDataFile& data, const TSplit& folds, std::uint32_t fold)
{
    // at() raises std::out_of_range for a fold past the last one.
    return data.Subset(folds.parts.at(fold));
}

TTrainingDataFile TrainingFolds(const TTrainingDataFile& data, const TSplit& folds, std::uint32_t fold)
{
    std::vector<std::uint32_t> samples;
    for (std::uint32_t k = 0; k < folds.parts.size(); ++k)
        if (k != fold) samples.insert(samples.end(), folds.parts[k].begin(), folds.parts[k].end());
    // A fold past the last one raises ERangeError rather than returning every sample.
    if (fold >= folds.parts.size()) throw ERangeError();
    return data.Subset(samples);
}

void WriteData(const TTrainingDataFile& data, std::span<const std::uint32_t> samples, const TByteSink& sink)
{
    const fann_train_data* set = data.Data();
    TDataTextSink text(sink);
    text.Begin(samples.size(), set->num_input, set->num_output);
    for (const std::uint32_t i : samples) {
        // An index past the data raises ERangeError with that index as its text. Pieces the text
        // sink has already handed on stay written.
        if (i >= set->num_data) throw ERangeError(std::to_string(i));
        // input[i] and output[i] point at the sample's num_input and num_output floats.
        text.Sample({set->input[i], set->num_input}, {set->output[i], set->num_output});
    }
    text.End();
}

void WriteData(const TTrainingDataFile& data, const TByteSink& sink)
{
    std::vector<std::uint32_t> all(data.Samples());
    std::iota(all.begin(), all.end(), 0u);
    WriteData(data, all, sink);
}
