// Splits and folds: the generator's numbers and the parts' bytes are fixed expectations (computed
// once by a separate implementation of the documented rule), class proportions are kept by the
// stated rounding, and folds give cross-validation's data sets.

#include "Errors.h"
#include "NumberTexts.h"
#include "Random.h"
#include "Split.h"
#include "TestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

namespace {

using testfiles::Folder;
using testing::HasSubstr;

// Collects every piece of text that WriteData passes to its callback, in order, so that a part can
// be compared with its expected file text as one string.
std::string Written(const TTrainingDataFile& data, std::span<const std::uint32_t> samples)
{
    std::string text;
    WriteData(data, samples, [&](std::string_view bytes) { text.append(bytes); });
    return text;
}

// Ten samples: input i, and output i / 2 + 1/4 (no classes) or one-hot, class 0 for i < 6.
std::string TenSamples(bool oneHot)
{
    // For example, i = 3 without classes gives the output 1.75, and with classes it gives "1 0";
    // the one-hot set has six samples of class 0 (0 to 5) and four of class 1 (6 to 9).
    std::string text = oneHot ? "10 1 2\n" : "10 1 1\n";
    for (int i = 0; i < 10; ++i) {
        text += std::to_string(i);
        text += '\n';
        text += oneHot ? (i < 6 ? "1 0" : "0 1") : CNumber(static_cast<float>(i) / 2.0f + 0.25f);
        text += '\n';
    }
    return text;
}

// Fixed draws for seeds 0, 42 and 7: any change to Next, Below or Shuffle shows up here and in the
// split bytes below.
TEST(Random, DrawsTheDocumentedNumbers)
{
    TRandom zero(0);
    EXPECT_EQ(zero.Next(), 0xE220A8397B1DCDAFu);
    EXPECT_EQ(zero.Next(), 0x6E789E6AA1B965F4u);
    EXPECT_EQ(zero.Next(), 0x06C45D188009454Fu);
    TRandom answer(42);
    EXPECT_EQ(answer.Next(), 0xBDD732262FEB6E95u);
    EXPECT_EQ(answer.Next(), 0x28EFE333B266F103u);
    TRandom bounded(7);
    std::vector<std::uint32_t> draws;
    // Below(n) stays under n, so Below(1) can only give 0.
    for (const std::uint32_t n : {1u, 2u, 3u, 10u, 1000u, 4294967295u}) draws.push_back(bounded.Below(n));
    EXPECT_EQ(draws, (std::vector<std::uint32_t>{0, 0, 2, 5, 452, 1071300229}));
    std::vector<int> items(10);
    std::iota(items.begin(), items.end(), 0);
    // The shuffle of 0 to 9 with seed 42 is the order the plain split below takes.
    TRandom(42).Shuffle(std::span<int>(items));
    EXPECT_EQ(items, (std::vector<int>{8, 3, 6, 5, 4, 0, 9, 2, 1, 7}));
}

TEST(Random, BelowIsUnbiased)
{
    // 2^32 draws of 32 bits over 3 * 2^30 values: without the rejection, every third value
    // (those divisible by 3) would come twice as often as the others, half of all draws.
    TRandom random(1);
    int divisible = 0;
    // An unbiased Below puts about a third of 30000 draws, 10000, on multiples of 3. The standard
    // deviation is about 82, so 400 allows nearly five of them.
    for (int i = 0; i < 30000; ++i) divisible += random.Below(3u << 30) % 3 == 0;
    EXPECT_NEAR(divisible, 10000, 400);
}

TEST(Split, GivesTheSameBytesForASeedOnEveryPlatform)
{
    Folder folder;
    const TTrainingDataFile plain(folder.Write("plain", TenSamples(false)));
    const double fractions[] = {0.6, 0.4};
    // With 10 samples at 0.6 and 0.4, the parts hold 6 and 4. Data with one output has no classes,
    // so the split is not stratified.
    const TSplit split = SplitByFractions(plain, fractions, 42);
    EXPECT_FALSE(split.stratified);
    ASSERT_EQ(split.parts.size(), 2u);
    // Part 0 is the first six of seed 42's shuffle (8, 3, 6, 5, 4, 0), and each is written with
    // its output, e.g. 8 with 4.25; part 1 is the other four in the same order.
    EXPECT_EQ(Written(plain, split.parts[0]), "6 1 1\n8\n4.25\n3\n1.75\n6\n3.25\n5\n2.75\n4\n2.25\n0\n0.25\n");
    EXPECT_EQ(Written(plain, split.parts[1]), "4 1 1\n9\n4.75\n2\n1.25\n1\n0.75\n7\n3.75\n");

    const TTrainingDataFile classes(folder.Write("classes", TenSamples(true)));
    const double halves[] = {0.5, 0.5};
    // Halves of classes of 6 and 4 give each part 3 of class 0 and 2 of class 1. Part 0 holds 3, 5
    // and 4 with 8 and 6; part 1 holds 0, 2 and 1 with 9 and 7.
    const TSplit stratified = SplitByFractions(classes, halves, 42);
    EXPECT_TRUE(stratified.stratified);
    EXPECT_EQ(Written(classes, stratified.parts[0]), "5 1 2\n8\n0 1\n3\n1 0\n6\n0 1\n5\n1 0\n4\n1 0\n");
    EXPECT_EQ(Written(classes, stratified.parts[1]), "5 1 2\n0\n1 0\n9\n0 1\n2\n1 0\n1\n1 0\n7\n0 1\n");

    // Turned off, the one-hot data splits as the plain data does.
    const TSplit unstratified = SplitByFractions(classes, halves, 42, TStratify::Never);
    EXPECT_FALSE(unstratified.stratified);
    // Not stratified, part 0 is the first five of the same shuffle.
    EXPECT_EQ(unstratified.parts[0], (std::vector<std::uint32_t>{8, 3, 6, 5, 4}));
    // Another seed gives other parts.
    EXPECT_NE(SplitByFractions(plain, fractions, 43).parts, split.parts);
}

TEST(Split, PartSizesAreTheLargestRemainders)
{
    // The fractions are relative: {1, 1, 1} splits in thirds. Worked: 7 samples at {8, 1, 1} have
    // shares 5.6, 0.7 and 0.7. The floors 5, 0 and 0 leave two samples, which go to the two
    // largest remainders, giving {5, 1, 1}. With 10 in thirds the one left goes to the first part,
    // and with 11 the two left go to the first two.
    const struct {
        std::uint32_t samples;
        std::vector<double> fractions;
        std::vector<std::uint32_t> sizes;
    } cases[] = {
        {10, {0.7, 0.15, 0.15}, {7, 2, 1}},
        {150, {0.7, 0.15, 0.15}, {105, 23, 22}},
        {10, {1, 1, 1}, {4, 3, 3}},
        {11, {1, 1, 1}, {4, 4, 3}},
        {7, {8, 1, 1}, {5, 1, 1}},
        {1000, {0.8, 0.2}, {800, 200}},
    };
    for (const auto& c : cases) EXPECT_EQ(PartSizes(c.samples, c.fractions), c.sizes);
}

// Each class gets its share of each part rounded down or up; each part its share of all samples
// rounded down or up, and step 2's size where the classes allow; counted over many tables.
TEST(Split, StratifiedPartsKeepTheClassProportions)
{
    // Worked by hand: classes of 5, 3 and 2 samples, 70 % and 30 %.
    const std::uint32_t small[] = {5, 3, 2};
    const double seventy[] = {0.7, 0.3};
    // The table has a row per class and a column per part, read as x[c * parts + i]. Shares:
    // 3.5/1.5, 2.1/0.9 and 1.4/0.6. The columns sum to 7 and 3, the part sizes for 10 samples.
    EXPECT_EQ(ClassesInParts(small, seventy), (std::vector<std::uint32_t>{3, 2, 3, 0, 1, 1}));

    TRandom random(5);
    int sizesKept = 0, tables = 0;
    // Checks one table: each cell is its share rounded down or up, each row sums to its class, and
    // each column is its part's share rounded down or up. It also counts the tables whose columns
    // match PartSizes.
    const auto check = [&](const std::vector<std::uint32_t>& counts, const std::vector<double>& fractions) {
        SCOPED_TRACE(testing::PrintToString(counts) + " " + testing::PrintToString(fractions));
        ++tables;
        const std::vector<std::uint32_t> x = ClassesInParts(counts, fractions);
        const std::size_t parts = fractions.size();
        const double sum = std::accumulate(fractions.begin(), fractions.end(), 0.0);
        const std::uint32_t n = std::accumulate(counts.begin(), counts.end(), 0u);
        std::vector<std::uint32_t> columns(parts, 0);
        for (std::size_t c = 0; c < counts.size(); ++c) {
            std::uint32_t row = 0;
            for (std::size_t i = 0; i < parts; ++i) {
                const double share = counts[c] * fractions[i] / sum;
                const std::uint32_t got = x[c * parts + i];
                EXPECT_TRUE(got == std::floor(share) || got == std::ceil(share)) << "class " << c << " part " << i;
                row += got;
                columns[i] += got;
            }
            EXPECT_EQ(row, counts[c]);
        }
        for (std::size_t i = 0; i < parts; ++i) {
            const double share = n * fractions[i] / sum;
            EXPECT_TRUE(columns[i] == std::floor(share) || columns[i] == std::ceil(share)) << "part " << i;
        }
        // This is only counted, not required: the per-class rounding cannot always reach
        // PartSizes.
        if (columns == PartSizes(n, fractions)) ++sizesKept;
    };
    // A table whose classes do not allow step 2's sizes.
    check({3, 1, 56}, {7, 15, 15, 1, 1, 1});
    // Random tables with 1 to 8 classes, possibly empty, of up to 3, 20 or 500 samples, and 2 to 6
    // parts with equal fractions or fractions in steps of 1/20.
    for (int t = 0; t < 3000; ++t) {
        std::vector<std::uint32_t> counts(1 + random.Below(8));
        for (std::uint32_t& c : counts) c = random.Below(1 + (t % 4 == 0 ? 3 : t % 4 == 1 ? 20 : 500));
        std::vector<double> fractions(2 + random.Below(5));
        for (double& f : fractions) f = t % 3 == 0 ? 1.0 : (1 + random.Below(20)) / 20.0;
        check(counts, fractions);
    }
    // At least 99 % of the tables must match PartSizes.
    EXPECT_GE(sizesKept, tables * 99 / 100);
}

TEST(Split, FoldsPartitionTheDataForCrossValidation)
{
    Folder folder;
    std::string text = "23 1 3\n";
    for (int i = 0; i < 23; ++i)
        text += std::to_string(i) + "\n" + (i % 3 == 0 ? "1 0 0" : i % 3 == 1 ? "0 1 0" : "0 0 1") + "\n";
    const TTrainingDataFile data(folder.Write("data", text));
    // 23 one-hot samples form classes of 8, 8 and 7, so the folds are stratified.
    const TSplit folds = SplitIntoFolds(data, 5, 9);
    EXPECT_TRUE(folds.stratified);
    // FoldOfEachSample, given the same count and seed, must name for each sample the fold whose
    // part holds it.
    const std::vector<std::uint32_t> fold = FoldOfEachSample(data, 5, 9);
    std::vector<std::uint32_t> sizes(5, 0);
    for (std::uint32_t i = 0; i < 23; ++i) {
        ++sizes[fold[i]];
        EXPECT_NE(std::find(folds.parts[fold[i]].begin(), folds.parts[fold[i]].end(), i), folds.parts[fold[i]].end());
    }
    // 23 over 5 folds gives shares of 4.6 each. The floors of 4 leave three samples, which go to
    // the first three folds.
    EXPECT_EQ(sizes, (std::vector<std::uint32_t>{5, 5, 5, 4, 4}));
    for (std::uint32_t k = 0; k < 5; ++k) {
        // The held-out fold and the other folds together must hold all 23 samples.
        const TTrainingDataFile heldOut = HeldOutFold(data, folds, k);
        const TTrainingDataFile training = TrainingFolds(data, folds, k);
        ASSERT_EQ(heldOut.Samples() + training.Samples(), 23u);
        // Every input (the sample's number) once, in one of the two.
        std::vector<float> seen;
        for (const TTrainingDataFile* set : {&heldOut, &training})
            for (std::uint32_t i = 0; i < set->Samples(); ++i) seen.push_back(set->Data()->input[i][0]);
        std::sort(seen.begin(), seen.end());
        for (std::uint32_t i = 0; i < 23; ++i) EXPECT_EQ(seen[i], static_cast<float>(i));
        // Every held-out sample must belong to fold k.
        for (std::uint32_t i = 0; i < heldOut.Samples(); ++i)
            EXPECT_EQ(fold[static_cast<std::uint32_t>(heldOut.Data()->input[i][0])], k);
    }
}

TEST(Split, RefusesPartsThatWouldBeEmpty)
{
    Folder folder;
    const TTrainingDataFile data(folder.Write("data", TenSamples(false)));
    const struct {
        std::vector<double> fractions;
        const char* message;
    } cases[] = {
        {{1.0}, "at least two parts are needed"},
        {{0.99, 0.01}, "part 2 would hold no samples: 10 samples are too few"},
        {{0.5, 0.0}, "every fraction must be a number above 0"},
        {{0.5, NAN}, "every fraction must be a number above 0"},
    };
    // {0.99, 0.01} over 10 samples gives shares 9.9 and 0.1, which round to 10 and 0, so part 2
    // would be empty and the split is refused.
    for (const auto& c : cases)
        EXPECT_THAT(testfiles::Raised<Exception>([&] { SplitByFractions(data, c.fractions, 1); }), HasSubstr(c.message));
    // 11 folds over 10 samples would leave a fold empty.
    EXPECT_THAT(testfiles::Raised<Exception>([&] { SplitIntoFolds(data, 11, 1); }),
                HasSubstr("11 folds of 10 samples: at most one fold a sample"));
    EXPECT_THAT(testfiles::Raised<Exception>([&] { SplitIntoFolds(data, 1, 1); }),
                HasSubstr("at least two folds are needed"));
}

} // namespace
