// A class report as tovrim-cli shows it: the text's aligned table and matrix, undefined scores
// and unanswered samples, the one-output threshold, and the JSON form.

#include "ClassReportText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <limits>
#include <vector>

namespace {

// Desired cat: answered cat 3 times, bird once; dog: cat twice, dog twice; bird: bird twice.
const TClassReport ThreeClasses{{"cat", "dog", "bird"}, std::nullopt, 10, {3, 0, 1, 2, 2, 0, 0, 0, 2}, {0, 0, 0}};

// Counts run a row per desired class: cat's column sums to 3 + 2 + 0 = 5, so its precision is 3 /
// 5 = 0.6, its recall 3 / 4 = 0.75 and F1 2 × 0.6 × 0.75 / 1.35 ≈ 0.6666667; the diagonal gives 3
// + 2 + 2 = 7 right of 10. With every last count zero, no "no answer" column is printed.
TEST(ClassReportText, TheTableAndMatrixAreAlignedAndTheJsonHoldsTheSame)
{
    EXPECT_EQ(ClassReportText(ThreeClasses), "accuracy: 0.7 (7 of 10 right)\n"
                                             "decision: the largest output (the first of equal ones)\n"
                                             "class  precision  recall  F1         samples\n"
                                             "cat    0.6        0.75    0.6666667  4\n"
                                             "dog    1          0.5     0.6666667  4\n"
                                             "bird   0.6666667  1       0.8        2\n"
                                             "confusion matrix (a row per desired class, a column per answer):\n"
                                             "      cat  dog  bird\n"
                                             "cat   3    0    1\n"
                                             "dog   2    2    0\n"
                                             "bird  0    0    2\n");
    const QJsonObject json = ClassReportJson(ThreeClasses);
    EXPECT_EQ(json["accuracy"].toDouble(), 0.7);
    EXPECT_EQ(json["right"].toInteger(), 7);
    EXPECT_EQ(json["decision"].toString(), "largest");
    // With no threshold the JSON leaves the key out rather than storing null.
    EXPECT_FALSE(json.contains("threshold"));
    EXPECT_EQ(json["classes"][0]["name"].toString(), "cat");
    EXPECT_EQ(json["classes"][0]["precision"].toDouble(), 0.6);
    EXPECT_EQ(json["classes"][2]["f1"].toDouble(), 0.8);
    EXPECT_EQ(QJsonDocument(json["confusion"].toArray()).toJson(QJsonDocument::Compact), "[[3,0,1],[2,2,0],[0,0,2]]");
}

// A single output is read against a threshold, which both the text and the JSON name.
TEST(ClassReportText, OneOutputNamesItsThreshold)
{
    const TClassReport report{{"0", "1"}, 0.5f, 4, {1, 2, 0, 1}, {0, 0}};
    EXPECT_THAT(ClassReportText(report), testing::HasSubstr("decision: 1 where the output reaches 0.5, else 0\n"));
    EXPECT_EQ(ClassReportJson(report)["threshold"].toDouble(), 0.5);
}

TEST(ClassReportText, UnansweredSamplesAndUndefinedScoresAreShownAsSuch)
{
    // With no names given, the classes are shown as 1, 2 and 3.
    TClassTally tally(3, {}, 0.5f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> a = {1, 0, 0}, b = {0, 1, 0}, c = {0, 0, 1};
    // The first sample is answered right, the second wrongly as class 1, and the third, all
    // not-a-number, gets no answer at all.
    tally.Add(std::vector<float>{0.9f, 0.1f, 0.1f}, a);
    tally.Add(std::vector<float>{0.9f, 0.1f, 0.1f}, b);
    tally.Add(std::vector<float>{nan, nan, nan}, c);
    // Class 1 is answered twice and right once, precision 1 / 2 = 0.5; classes 2 and 3 are never
    // answered, so their precision and F1 are 0 / 0 and printed as "-", and the accuracy 1 / 3
    // appears with float digits.
    EXPECT_EQ(ClassReportText(tally.Report()), "accuracy: 0.33333334 (1 of 3 right)\n"
                                               "decision: the largest output (the first of equal ones)\n"
                                               "class  precision  recall  F1         samples\n"
                                               "1      0.5        1       0.6666667  1\n"
                                               "2      -          0       -          1\n"
                                               "3      -          0       -          1\n"
                                               "confusion matrix (a row per desired class, a column per answer):\n"
                                               "   1  2  3  no answer\n"
                                               "1  1  0  0  0\n"
                                               "2  1  0  0  0\n"
                                               "3  0  0  0  1\n");
    // An undefined score is null in the JSON.
    EXPECT_TRUE(ClassReportJson(tally.Report())["classes"][1]["precision"].isNull());
}

} // namespace
