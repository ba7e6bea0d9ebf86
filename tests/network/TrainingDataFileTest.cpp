// Training-data files: damaged and crafted ones are refused with the line and field before
// any training; training the library cannot do raises.

#include "BroxFann.h"
#include "NetworkWeights.h"
#include "Task.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <bit>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {


// For a network of 2 inputs and 1 output.
const std::vector<TDamagedFile> BadData = {
    {"empty file", "", "空のファイルです"},
    {"binary file", std::string("1 2 1\n\x01\0\x02", 9), "2行目: テキストではありません"},
    {"no samples", "0 2 1\n", "1行目: num_data: サンプルがありません"},
    {"32-bit product that wraps", "2147483648 2 1\n0 0\n0\n", "1行目: num_data: 数が大きすぎます"},
    {"more samples than the file holds", "1000 2 1\n0 0\n0\n", "3行目: input: ファイルが途中で終わっています"},
    {"far shorter than its header", "600000 2 1\n0 0\n0\n0.5 0.5\n", "4行目: output: ファイルが途中で終わっています"},
    {"count past 32 bits", "4294967296 2 1\n0 0\n0\n", "1行目: num_data: 数が大きすぎます"},
    {"negative count", "-1 2 1\n0 0\n0\n", "1行目: num_data: 数ではありません"},
    {"missing field", "1 2\n", "1行目: num_output: ファイルが途中で終わっています"},
    {"inputs that do not fit the network", "1 3 1\n0 0 0\n0\n", "1行目: num_input: ネットワークの入力数 2 と合いません"},
    {"outputs that do not fit the network", "1 2 2\n0 0\n0 0\n", "1行目: num_output: ネットワークの出力数 1 と合いません"},
    {"not a number", "2 2 1\n0 0\n0\n0 x\n1\n", "4行目: input: 数ではありません"},
    {"NaN", "2 2 1\n0 0\n0\n0 0\nnan\n", "5行目: output: 有限の数ではありません"},
    {"infinity", "1 2 1\n-inf 0\n0\n", "2行目: input: 有限の数ではありません"},
    {"out of float range", "1 2 1\n0 0\n1e39\n", "3行目: output: 有限の数ではありません"},
    {"truncated record", "2 2 1\n0.25 0.25\n0.5\n0.25", "4行目: input: ファイルが途中で終わっています"},
    {"trailing garbage", "1 2 1\n0 0\n0\n0\n", "4行目: 最後のレコードの後に余分なデータがあります"},
};

std::string Sums()
{
    return AdditionTask().DataText();
}

TEST(TrainingDataFile, DamagedFilesAreRefusedWithLineAndFieldBeforeAnyTraining)
{
    const std::uint32_t sizes[] = {2, 3, 1};
    TBroxFann net(sizes, 1.0f, 6);
    ExpectEachRefused(BadData, net, "学習データを読み込めません",
                      [&](const QString& path) { net.TrainOnFile(path, 10, 0.0f); });
}

// Data written all on one line, as the library's reader also takes it, trains like the lines.
TEST(TrainingDataFile, WhiteSpaceSeparatesValuesAsForTheLibrary)
{
    const testfiles::Folder folder;
    std::string flat = Sums();
    for (char& c : flat) if (c == '\n') c = ' ';
    const std::uint32_t sizes[] = {2, 3, 1};
    TBroxFann lines(sizes, 1.0f, 6), oneLine(sizes, 1.0f, 6);
    lines.TrainOnFile(folder.Write("lines.data", Sums()), 20, 0.0f, [](const TTrainingReport&) {});
    oneLine.TrainOnFile(folder.Write("flat.data", flat), 20, 0.0f, [](const TTrainingReport&) {});
    EXPECT_EQ(Weights(oneLine), Weights(lines));
    EXPECT_EQ(oneLine.GetMSE(), lines.GetMSE());
}

// A FIFO is read as cat reads it: the data arrive from its writer.
TEST(TrainingDataFile, AFifoIsReadToItsEnd)
{
    const testfiles::Folder folder;
    const QString fifo = folder.Path("data.fifo");
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    std::thread writer([&] { std::ofstream(fifo.toStdString()) << Sums(); });
    const std::uint32_t sizes[] = {2, 3, 1};
    TBroxFann net(sizes, 1.0f, 6);
    net.ResetMse();
    EXPECT_NO_THROW(net.TrainOnFile(fifo, 5, 0.0f, [](const TTrainingReport&) {}));
    writer.join();
    EXPECT_GT(net.GetMSE(), 0.0f);
}

// A FIFO's text is refused as the same text in a file is: it is read as a stream of unknown
// size, so that its values grow with what arrives instead of by the header's counts.
TEST(TrainingDataFile, AFifoIsRefusedAsTheSameFileIs)
{
    const testfiles::Folder folder;
    const std::uint32_t sizes[] = {2, 3, 1};
    TBroxFann net(sizes, 1.0f, 6);
    const QString fifo = folder.Path("data.fifo");
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    for (const TDamagedFile& bad : BadData) {
        SCOPED_TRACE(bad.damage);
        // Each text fits the pipe's buffer, so the writer never waits for the failed reader.
        std::thread writer([&] { std::ofstream(fifo.toStdString(), std::ios::binary) << bad.text; });
        const std::string message = testfiles::Raised<Exception>([&] { net.TestOnFile(fifo); });
        writer.join();
        EXPECT_NE(message.find(fifo.toStdString() + ": " + bad.expected), std::string::npos) << message;
    }
}

// The library's own reader and fann_test_data, for comparison.
TTestResult LibraryTest(const TBroxFann& net, const QString& data, const QString& saved)
{
    const_cast<TBroxFann&>(net).SaveToFile(saved);
    const std::unique_ptr<fann, void (*)(fann*)> ann(fann_create_from_file(saved.toLocal8Bit().constData()), fann_destroy);
    const std::unique_ptr<fann_train_data, void (*)(fann_train_data*)> train(
        fann_read_train_from_file(data.toLocal8Bit().constData()), fann_destroy_train);
    if (!ann || !train) throw std::runtime_error("the library cannot read the files");
    TTestResult result;
    result.MSE = fann_test_data(ann.get(), train.get());
    result.BitFail = fann_get_bit_fail(ann.get());
    result.Samples = fann_length_train_data(train.get());
    return result;
}

// Data far larger than the reader's window, with values of every length across its chunks,
// read from a file, from one with CR LF line ends and from a FIFO, test as the library's own
// reader and fann_test_data do; a damage deep in the file is named on its line.
TEST(TrainingDataFile, LargeDataTestAsTheLibraryReadsIt)
{
    const testfiles::Folder folder;
    constexpr int Samples = 20000;
    std::string text = std::to_string(Samples) + " 3 2\n";
    std::uint32_t state = 12345;
    const auto next = [&] {
        state = state * 1103515245u + 12345u;
        return static_cast<float>((state >> 8) % 20001) / 10000.0f - 1.0f;
    };
    for (int i = 0; i < Samples; ++i) {
        text += testfiles::Num(next()) + " " + testfiles::Num(next() * 1e-3f) + " " + testfiles::Num(next()) + "\n";
        text += testfiles::Num(next()) + " " + testfiles::Num(next() * 1e5f) + "\n";
    }
    ASSERT_GT(text.size(), 400000u);
    const std::uint32_t sizes[] = {3, 4, 2};
    TBroxFann net(sizes, 1.0f, 8);
    const QString path = folder.Write("large.data", text);
    const TTestResult library = LibraryTest(net, path, folder.Path("net.net"));
    ASSERT_EQ(library.Samples, static_cast<std::uint32_t>(Samples));

    const QString fifo = folder.Path("large.fifo");
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    std::thread writer([&] { std::ofstream(fifo.toStdString(), std::ios::binary) << text; });
    const TTestResult fromFifo = net.TestOnFile(fifo);
    writer.join();
    std::string crlf;
    for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    for (const TTestResult& ours : {net.TestOnFile(path), net.TestOnFile(folder.Write("crlf.data", crlf)), fromFifo}) {
        EXPECT_EQ(ours.Samples, library.Samples);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(ours.MSE), std::bit_cast<std::uint32_t>(library.MSE));
        EXPECT_EQ(ours.BitFail, library.BitFail);
    }

    std::string damaged = text;
    const std::size_t line = 30001;
    std::size_t at = 0;
    for (std::size_t l = 1; l < line; ++l) at = damaged.find('\n', at) + 1;
    damaged.insert(at, "1e40 ");
    const std::string message = testfiles::Raised<Exception>([&] { net.TestOnFile(folder.Write("bad.data", damaged)); });
    EXPECT_NE(message.find(std::to_string(line) + "行目: output: 有限の数ではありません"), std::string::npos) << message;
}

// A data set made from values in memory is the one that reading their text gives: the task's
// samples test as its data file does, as the library's own reader and fann_test_data do. Lists
// that do not make whole samples are refused.
TEST(TrainingDataFile, ValuesInMemoryAreTheDataTheirTextGives)
{
    const testfiles::Folder folder;
    const TTask& task = AdditionTask();
    const QString path = folder.Write("sums.data", task.DataText());
    TBroxFann net(task.Layers(), task.ConnectionRate(), 5);
    const TTrainingDataFile data = task.Data();
    EXPECT_EQ(data.Samples(), task.Samples().size());
    const TTestResult ours = net.TestOnData(data), read = net.TestOnFile(path);
    const TTestResult library = LibraryTest(net, path, folder.Path("net.net"));
    for (const TTestResult& other : {read, library}) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(ours.MSE), std::bit_cast<std::uint32_t>(other.MSE));
        EXPECT_EQ(ours.BitFail, other.BitFail);
        EXPECT_EQ(ours.Samples, other.Samples);
    }

    const float inputs[] = {1, 2, 3, 4}, outputs[] = {5, 6};
    EXPECT_EQ(TTrainingDataFile::FromValues(2, 1, inputs, outputs).Samples(), 2u);
    EXPECT_THROW(TTrainingDataFile::FromValues(2, 1, std::span(inputs, 3), outputs), ERangeError);
    EXPECT_THROW(TTrainingDataFile::FromValues(2, 1, inputs, std::span(outputs, 1)), ERangeError);
    EXPECT_THROW(TTrainingDataFile::FromValues(2, 1, {}, {}), ERangeError);
    EXPECT_THROW(TTrainingDataFile::FromValues(0, 1, inputs, outputs), ERangeError);
}

// The library cannot differentiate a threshold output; it reports that only on its error log,
// and the wrapper raises instead of reporting success.
TEST(TrainingDataFile, TrainingTheLibraryCannotDoRaises)
{
    const testfiles::Folder folder;
    const QString data = folder.Write("sums.data", Sums());
    const std::uint32_t sizes[] = {2, 3, 1};
    TBroxFann net(sizes, 1.0f, 6);
    net.SetActivationFunctionOutput(TFann_activationfunc_enum::FANN_THRESHOLD);
    testing::internal::CaptureStderr();
    const std::string message = testfiles::Raised<Exception>([&] { net.TrainOnFile(data, 3, 0.0f, [](const TTrainingReport&) {}); });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_NE(message.find("学習できません"), std::string::npos) << message;

    // The same network with a trainable output trains from the same file.
    net.SetActivationFunctionOutput(TFann_activationfunc_enum::FANN_SIGMOID);
    EXPECT_NO_THROW(net.TrainOnFile(data, 3, 0.0f, [](const TTrainingReport&) {}));
}

} // namespace
