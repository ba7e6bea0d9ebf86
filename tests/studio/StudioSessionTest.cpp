// The workbench window's session apart from its widgets: the roles proposed for tables, the
// import's options, the hidden layers' text, the parts' counts.

#include "Classes.h"
#include "Errors.h"
#include "Sinks.h"
#include "StudioSession.h"

#include <QBuffer>
#include <QByteArray>

#include <gtest/gtest.h>

#include <numeric>

namespace {

using enum TColumnRole;

// The buffer reads from the local byte array, and both stay alive until SniffTable has returned
// its result by value.
TTableSniff Sniff(const std::string& table)
{
    QByteArray bytes = QByteArray::fromStdString(table);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return SniffTable(DeviceSource(buffer, "table"), "table");
}

// One table and the role that each of its columns is expected to get, listed in column order.
struct TRolesCase {
    const char* name;
    std::string table;
    std::vector<TColumnRole> roles;
};

class StudioProposedRoles : public testing::TestWithParam<TRolesCase> {};

// The roles come only from what the sniff saw in the text: headers, delimiter and the kinds of
// values in each column.
TEST_P(StudioProposedRoles, FollowTheColumnsKinds)
{
    EXPECT_EQ(ProposeRoles(Sniff(GetParam().table)), GetParam().roles);
}

// The generator turns each case's name into the test name's suffix, so the names must stay unique
// and be made of letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Tables, StudioProposedRoles,
    testing::Values(
        TRolesCase{"IrisLike", "a,b,c,d,species\n5.1,3.5,1.4,0.2,setosa\n7,3.2,4.7,1.4,versicolor\n6.3,3.3,6,2.5,virginica\n4.9,3,1.4,0.2,setosa\n",
                   {Input, Input, Input, Input, Class}},
        TRolesCase{"ClassFirst", "kind;x;y\nred;1;2\nblue;3;4\nred;5;6\n", {Class, Input, Input}},
        TRolesCase{"ManyTextValuesLeftOut", "id,x,label\nr1,1,a\nr2,2,b\nr3,3,a\nr4,4,b\n", {Ignored, Input, Class}},
        TRolesCase{"WholeLastColumnIsAClass", "x\ty\tk\n0.1\t0.2\t0\n0.5\t0.9\t1\n0.3\t0.3\t0\n0.7\t0.1\t1\n", {Input, Input, Class}},
        TRolesCase{"FractionalLastColumnIsAnOutput", "x,y,z\n1,2,0.5\n2,3,1.25\n3,4,2.5\n", {Input, Input, Output}},
        TRolesCase{"NoHeader", "1,2,3.5\n2,3,4.5\n3,4,5.5\n", {Input, Input, Output}}),
    [](const testing::TestParamInfo<TRolesCase>& tested) { return std::string(tested.param.name); });

// The roles are numbered from 1. Input, Ignored, Input, Class gives inputs at columns 1 and 3 as
// one-column ranges, column 2 skipped, and column 4 as the class.
TEST(StudioImportOptions, TakeEveryColumnByNumberAndRefuseWhatTheImportCannotDo)
{
    // The file name, the delimiter, whether there is a header row, and one role for each column.
    TTableChoice choice{"t.csv", ';', true, {Input, Ignored, Input, Class}};
    const TImportOptions options = ImportOptionsFor(choice);
    EXPECT_EQ(options.delimiter, ';');
    EXPECT_EQ(options.header, THeaderRow::Yes);
    EXPECT_EQ(options.inputs, (TColumns{{1, 1, {}}, {3, 3, {}}}));
    EXPECT_EQ(options.skip, (TColumns{{2, 2, {}}}));
    ASSERT_TRUE(options.classColumn);
    EXPECT_EQ(options.classColumn->first, 4u);
    EXPECT_TRUE(options.outputs.empty());

    // Each of these is refused: two class columns, a class together with an output, no class or
    // output at all, and no input.
    for (const std::vector<TColumnRole>& roles : {std::vector{Input, Class, Class}, std::vector{Input, Class, Output},
                                                 std::vector{Input, Input}, std::vector{Ignored, Class}}) {
        choice.roles = roles;
        EXPECT_THROW(ImportOptionsFor(choice), Exception);
    }
}

TEST(StudioHiddenLayers, ReadAsSizesOrRefused)
{
    EXPECT_EQ(ParseHiddenLayers("8"), (std::vector<std::uint32_t>{8}));
    EXPECT_EQ(ParseHiddenLayers(" 16 8 "), (std::vector<std::uint32_t>{16, 8}));
    EXPECT_EQ(ParseHiddenLayers("16,8"), (std::vector<std::uint32_t>{16, 8}));
    // Empty text gives a present, empty list of layers, unlike a refusal, which gives no value.
    EXPECT_EQ(ParseHiddenLayers(""), (std::vector<std::uint32_t>{}));
    // The refused cases are a zero size, text that is not a number, a sign, a fraction, and a size
    // too large for 32 bits.
    for (const char* bad : {"0", "8 x", "-3", "2.5", "999999999999"}) EXPECT_FALSE(ParseHiddenLayers(bad)) << bad;
}

TEST(StudioParts, CountEverySampleOnceAndKeepTheClassesShares)
{
    // 40 samples of one class and 20 of another: each part gets two of the first for one of the second.
    std::vector<float> inputs, outputs;
    // i % 3 == 2 picks every third sample, so 20 of the 60 are the second class and 40 the first.
    // Each sample has one-hot outputs: (1, 0) or (0, 1).
    for (int i = 0; i < 60; ++i) {
        inputs.push_back(static_cast<float>(i));
        outputs.push_back(i % 3 == 2 ? 0.0f : 1.0f);
        outputs.push_back(i % 3 == 2 ? 1.0f : 0.0f);
    }
    // The data has 1 input and 2 outputs per sample.
    TStudioData data{TTrainingDataFile::FromValues(1, 2, inputs, outputs), {}, {}};
    // Shares of 0.5, 0.25 and 0.25 of 60 give parts of 30, 15 and 15. Kept stratified, that is 20
    // + 10, 10 + 5 and 10 + 5.
    const TStudioParts parts = SplitHeldOut(data, THeldOut{{0.5, 0.25, 0.25}, 1});
    ASSERT_EQ(parts.split.parts.size(), 3u);
    EXPECT_TRUE(parts.split.stratified);
    const std::vector<std::vector<std::uint32_t>> expected{{20, 10}, {10, 5}, {10, 5}};
    EXPECT_EQ(parts.classCounts, expected);
    // All the parts are joined and sorted, then compared with 0..59, so a sample that is lost or
    // placed twice fails.
    std::vector<std::uint32_t> all;
    for (const auto& part : parts.split.parts) all.insert(all.end(), part.begin(), part.end());
    std::sort(all.begin(), all.end());
    std::vector<std::uint32_t> each(60);
    std::iota(each.begin(), each.end(), 0u);
    EXPECT_EQ(all, each);
    // The same seed, the same parts; another seed, others.
    EXPECT_EQ(SplitHeldOut(data, THeldOut{{0.5, 0.25, 0.25}, 1}).split.parts, parts.split.parts);
    // Another seed gives a different shuffle for this data; the two seeds are chosen so that the
    // parts differ.
    EXPECT_NE(SplitHeldOut(data, THeldOut{{0.5, 0.25, 0.25}, 2}).split.parts, parts.split.parts);
}

// Lists which algorithms use a learning rate and a momentum. SetupFor must leave each setting that
// an algorithm doesn't use empty, in agreement with TakesLearningRate and TakesMomentum.
TEST(StudioAlgorithms, TakeTheSettingsThatTheLibraryUses)
{
    using enum TFann_train_enum;
    const struct {
        TFann_train_enum algorithm;
        bool learningRate, momentum;
    } cases[] = {{FANN_TRAIN_INCREMENTAL, true, true}, {FANN_TRAIN_BATCH, true, false}, {FANN_TRAIN_RPROP, false, false},
                 {FANN_TRAIN_QUICKPROP, true, false}, {FANN_TRAIN_SARPROP, false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(TakesLearningRate(c.algorithm), c.learningRate) << static_cast<int>(c.algorithm);
        EXPECT_EQ(TakesMomentum(c.algorithm), c.momentum) << static_cast<int>(c.algorithm);
        // Apart from its algorithm, the choice keeps its defaults.
        TNetworkChoice choice;
        choice.algorithm = c.algorithm;
        const TTrainingSetup setup = SetupFor(choice);
        EXPECT_EQ(setup.learningRate.has_value(), c.learningRate);
        EXPECT_EQ(setup.momentum.has_value(), c.momentum);
    }
}

} // namespace

namespace {

TEST(StudioCommands, CarryTheNetworksShapeAndQuoteThePaths)
{
    TSessionRecord record;
    // The path holds a space and a single quote, and the delimiter is a tab, so the commands must
    // quote the path for the shell and spell the delimiter out.
    record.table = TTableChoice{"/data/it's mine.csv", '\t', false, {Input, Input, Class}};
    record.inputs = 2;
    record.outputs = 2;
    record.network.hidden = {3};
    const QString plain = SessionCommands(record);
    // A single quote inside single quotes is written as '\''. The tab becomes "tab", the missing
    // header becomes --no-header, and the roles become --inputs 1,2 --class 3.
    EXPECT_TRUE(plain.contains(R"("$tovrim" import '/data/it'\''s mine.csv' -o data.data --delimiter tab --no-header --inputs 1,2 --class 3)"))
        << plain.toStdString();
    // The network's shape is written as inputs, hidden layers and outputs: 2, then 3, then 2.
    EXPECT_TRUE(plain.contains(R"("$tovrim" create 2 3 2 -o start.net --seed 1)")) << plain.toStdString();
    EXPECT_FALSE(plain.contains("--learning-rate"));  // rprop takes none

    // A connection rate below 1 adds an option to create and a comment about the sparse network.
    record.network.connectionRate = 0.5f;
    const QString sparse = SessionCommands(record);
    EXPECT_TRUE(sparse.contains("create 2 3 2 -o start.net --seed 1 --connection-rate 0.5")) << sparse.toStdString();
    EXPECT_TRUE(sparse.contains("# A sparse network")) << sparse.toStdString();

    record.network.shortcut = true;
    record.network.algorithm = TFann_train_enum::FANN_TRAIN_INCREMENTAL;
    record.network.learningRate = 0.25f;
    record.network.momentum = 0.5f;
    const QString shortcut = SessionCommands(record);
    // The line must end right after --shortcut. With a shortcut, the rate of 0.5 that is still set
    // is left out, and so is the comment about the sparse network.
    EXPECT_TRUE(shortcut.contains("create 2 3 2 -o start.net --seed 1 --shortcut\n")) << shortcut.toStdString();
    EXPECT_FALSE(shortcut.contains("# A sparse network"));
    // Incremental takes both a learning rate and a momentum, so both are written after the
    // algorithm.
    EXPECT_TRUE(shortcut.contains("--algorithm incremental --learning-rate 0.25 --momentum 0.5 ")) << shortcut.toStdString();
}

} // namespace
