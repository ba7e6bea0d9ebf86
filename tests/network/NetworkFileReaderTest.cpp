// The checked reader of saved network files: damaged and crafted ones are refused with the line
// and field, files of every shape and layout the library writes load as the library loads them.

#include "BroxFann.h"
#include "FannText.h"
#include "NetworkWeights.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <bit>
#include <clocale>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <stdexcept>
#include <utility>
#include <string>
#include <vector>

namespace {

using testfiles::Replaced;


// A fully connected 2-1 network: layer sizes "3 2 ", neurons "(0, 0, 0.0)" ×3, "(3, 3, 0.5)",
// "(0, 0, 0.0)", connections from neurons 0, 1, 2. Line 33 holds the layer sizes, 35 the
// neurons, 36 the connections.
const std::string Good = testfiles::NetworkText({2, 1}, {0.1f, 0.2f, 0.3f});
const std::string Neurons = "neurons (num_inputs, activation_function, activation_steepness): ";
const std::string ConnectionRecords = "connections (connected_to_neuron, weight): ";

// Networks in the library's older layout (FANN_FLO_1.1): a line of parameters (layers, learning
// rate, connection rate, network type, hidden and output activation function, hidden and output
// steepness), the layer sizes with their bias neurons, each neuron's input count, and the
// connections as "(neuron weight)". Line 2 holds the parameters, 3 the layer sizes, 4 the
// neurons, 5 the connections.
//
// A fully connected 2-3-1 network: sigmoid symmetric hidden neurons, a linear output.
const std::string OldLayered = "FANN_FLO_1.1\n"
                               "3 0.300000 1.000000 0 5 0 0.500000 1.250000\n"
                               "3 4 2 \n"
                               "0 0 0 3 3 3 0 4 0 \n"
                               "(0 0.1) (1 0.2) (2 0.3) (0 -0.4) (1 0.5) (2 -0.6) (0 0.7) (1 0.8) (2 -0.9) "
                               "(3 1.5) (4 -2.5) (5 0.125) (6 0.75) \n";
// The same sizes sparsely connected, each neuron's inputs in no particular order.
const std::string OldSparse = "FANN_FLO_1.1\n"
                              "3 0.700000 0.500000 0 3 5 1.000000 0.500000\n"
                              "3 4 2 \n"
                              "0 0 0 2 1 3 0 2 0 \n"
                              "(2 -0.25) (0 1.75) (1 0.5) (0 -1.0) (2 0.375) (1 2.0) (6 -0.5) (3 1.25) \n";
// A shortcut 2-3-1 network: every neuron fed by all the neurons of the layers before it.
const std::string OldShortcut = "FANN_FLO_1.1\n"
                                "3 0.700000 1.000000 1 7 3 0.750000 0.500000\n"
                                "3 3 1 \n"
                                "0 0 0 3 3 3 6 \n"
                                "(0 0.5) (1 -0.5) (2 0.25) (0 1.5) (1 0.75) (2 -1.25) (0 -0.125) (1 0.625) (2 1.0) "
                                "(0 0.3) (1 -0.6) (2 0.9) (3 -1.2) (4 1.5) (5 -1.8) \n";

// Two layers of 65537 neurons, the second fed by all of the first: the input counts add up
// past 2^32 while each is allowed.
std::string WrappingInputCounts()
{
    std::string text = Replaced(Good, "layer_sizes=3 2 ", "layer_sizes=65537 65537 ");
    const auto from = text.find("=(0, 0, 0.0)") + 1, to = text.find("\nconnections");
    std::string neurons;
    for (int n = 0; n < 65537; ++n) neurons += "(0, 0, 0.0) ";
    // The layer's last neuron is its bias, which has no inputs: 65536 × 65537 inputs still wrap.
    for (int n = 0; n < 65536; ++n) neurons += "(65537, 3, 0.5) ";
    neurons += "(0, 0, 0.0) ";
    return text.replace(from, to - from, neurons);
}

std::string OldWrappingInputCounts()
{
    std::string text = Replaced(OldLayered, "3 0.300000", "2 0.300000");
    text = Replaced(text, "3 4 2 \n", "65537 65537 \n");
    const auto from = text.find("0 0 0 3"), to = text.find("\n(");
    std::string neurons;
    for (int n = 0; n < 65537; ++n) neurons += "0 ";
    for (int n = 0; n < 65536; ++n) neurons += "65537 ";
    neurons += "0 ";
    return text.replace(from, to - from, neurons);
}

std::vector<TDamagedFile> BadNetworks()
{
    const std::string neuron = "(3, 3, 0.5) ";
    return {
        {"empty file", "", "空のファイルです"},
        {"binary file", std::string("FANN_FLO_2.1\nnum_layers=2\n\0\x7f\x01", 29), "3行目: テキストではありません"},
        {"unknown header", Replaced(Good, "FANN_FLO_2.1", "FANN_FLO_1.0"), "1行目: FANN_FLO_2.1: ネットワークファイルの形式ではありません"},
        {"fixed-point layout", Replaced(Good, "FANN_FLO_2.1", "FANN_FIX_2.1"), "1行目: FANN_FLO_2.1: ネットワークファイルの形式ではありません"},
        {"header with a CR and no LF", Replaced(Good, "FANN_FLO_2.1\n", "FANN_FLO_2.1\r"), "1行目: FANN_FLO_2.1: "},
        {"layer count too large", Replaced(Good, "num_layers=2", "num_layers=4294967295"), "2行目: num_layers: 数が大きすぎます"},
        {"layer count past 32 bits", Replaced(Good, "num_layers=2", "num_layers=99999999999"), "2行目: num_layers: 数が大きすぎます"},
        {"one layer", Replaced(Good, "num_layers=2", "num_layers=1"), "2行目: num_layers: ２レイヤー以上が必要です"},
        {"negative count", Replaced(Good, "num_layers=2", "num_layers=-2"), "2行目: num_layers: 数ではありません"},
        {"missing field", Replaced(Good, "learning_momentum=0.000000\n", ""), "6行目: learning_momentum: 見つかりません"},
        {"rate out of range", Replaced(Good, "connection_rate=1.000000", "connection_rate=2"), "4行目: connection_rate: 範囲外の値です"},
        {"rate not a number", Replaced(Good, "connection_rate=1.000000", "connection_rate=nan"), "4行目: connection_rate: 範囲外の値です"},
        {"rate infinite", Replaced(Good, "connection_rate=1.000000", "connection_rate=-inf"), "4行目: connection_rate: 範囲外の値です"},
        {"unknown network type", Replaced(Good, "network_type=0", "network_type=2"), "5行目: network_type: 範囲外の値です"},
        {"unknown training algorithm", Replaced(Good, "training_algorithm=2", "training_algorithm=5"), "7行目: training_algorithm: 未知の学習アルゴリズムです"},
        {"out of float range", Replaced(Good, "quickprop_mu=1.750000", "quickprop_mu=1e39"), "12行目: quickprop_mu: 範囲外の値です"},
        {"empty cascade list", Replaced(Good, "cascade_activation_functions_count=10", "cascade_activation_functions_count=0"), "29行目: cascade_activation_functions_count: 範囲外の値です"},
        {"cascade list longer than the file", Replaced(Good, "cascade_activation_steepnesses_count=4", "cascade_activation_steepnesses_count=2147483648"), "31行目: cascade_activation_steepnesses_count: 数が大きすぎます"},
        {"unknown cascade activation", Replaced(Good, "functions=3 5", "functions=18 5"), "30行目: cascade_activation_functions: 未知の活性化関数です"},
        {"layer size too large", Replaced(Good, "layer_sizes=3 2 ", "layer_sizes=3 100000 "), "33行目: layer_sizes: 数が大きすぎます"},
        {"layer sizes wrap 32 bits", Replaced(Good, "layer_sizes=3 2 ", "layer_sizes=4294967295 2 "), "33行目: layer_sizes: 数が大きすぎます"},
        {"input layer of no neuron", Replaced(Good, "layer_sizes=3 2 ", "layer_sizes=1 2 "), "33行目: layer_sizes: ニューロン数が0のレイヤーがあります"},
        {"unknown scaling", Replaced(Good, "scale_included=0", "scale_included=2"), "34行目: scale_included: 範囲外の値です"},
        {"missing scale values", Replaced(Good, "scale_included=0", "scale_included=1"), "35行目: scale_mean_in: 見つかりません"},
        {"too many inputs for a full layer", Replaced(Good, "(3, 3, 0.5)", "(4, 3, 0.5)"), "35行目: num_inputs: 入力数が前のレイヤーのニューロン数を超えています"},
        {"inputs to an input neuron", Replaced(Good, "=(0, 0, 0.0)", "=(1, 0, 0.0)"), "35行目: num_inputs: 入力数が"},
        {"unknown activation", Replaced(Good, "(3, 3, 0.5)", "(3, 18, 0.5)"), "35行目: activation_function: 未知の活性化関数です"},
        {"neuron record cut short", Replaced(Good, "(3, 3, 0.5)", "(3, 3)"), "35行目: " + Neurons + "見つかりません"},
        {"input counts wrap 32 bits", WrappingInputCounts(), "35行目: num_inputs: 数が大きすぎます"},
        {"inputs to the output layer's bias neuron", Replaced(Good, "(3, 3, 0.5) (0, 0, 0.0) ", "(3, 3, 0.5) (1, 0, 0.0) "),
         "35行目: num_inputs: バイアスニューロンに入力があります"},
        {"connection to no neuron", Replaced(Good, "weight)=(0, ", "weight)=(5, "), "36行目: connected_to_neuron: 存在しないニューロンです"},
        {"weight out of float range", Replaced(Good, "weight)=(0, 0.1", "weight)=(0, -1e39"), "36行目: weight: 範囲外の値です"},
        {"weight of no float text", Replaced(Good, "weight)=(0, 0.1", "weight)=(0, nul"), "36行目: weight: 数ではありません"},
        {"file ends in a record", Good.substr(0, Good.rfind('(') + 2), "36行目: " + ConnectionRecords + "ファイルが途中で終わっています"},
        {"trailing garbage", Good + "(0, 0.5)\n", "37行目: 最後のレコードの後に余分なデータがあります"},

        {"older layout: layer count too large", Replaced(OldLayered, "3 0.3", "4294967295 0.3"), "2行目: num_layers: 数が大きすぎます"},
        {"older layout: one layer", Replaced(OldLayered, "3 0.3", "1 0.3"), "2行目: num_layers: ２レイヤー以上が必要です"},
        {"older layout: rate out of range", Replaced(OldLayered, "0.300000 1.000000", "0.300000 1.5"), "2行目: connection_rate: 範囲外の値です"},
        {"older layout: rate not a number", Replaced(OldLayered, "0.300000 1.000000", "0.300000 -nan"), "2行目: connection_rate: 範囲外の値です"},
        {"older layout: unknown network type", Replaced(OldLayered, "1.000000 0 5", "1.000000 2 5"), "2行目: network_type: 範囲外の値です"},
        {"older layout: unknown hidden activation", Replaced(OldLayered, " 0 5 0 ", " 0 18 0 "), "2行目: activation_function_hidden: 未知の活性化関数です"},
        {"older layout: unknown output activation", Replaced(OldLayered, " 0 5 0 ", " 0 5 18 "), "2行目: activation_function_output: 未知の活性化関数です"},
        {"older layout: parameter not a number", Replaced(OldLayered, "0.500000 1.250000", "0.500000 x"), "2行目: activation_steepness_output: 数ではありません"},
        {"older layout: layer size too large", Replaced(OldLayered, "3 4 2 ", "3 100000 2 "), "3行目: layer_sizes: 数が大きすぎます"},
        {"older layout: layer sizes wrap 32 bits", Replaced(OldLayered, "3 4 2 ", "3 4294967295 2 "), "3行目: layer_sizes: 数が大きすぎます"},
        {"older layout: layer of no neuron", Replaced(OldLayered, "3 4 2 ", "3 1 2 "), "3行目: layer_sizes: ニューロン数が0のレイヤーがあります"},
        {"older layout: too many inputs for a full layer", Replaced(OldLayered, "0 0 0 3 3", "0 0 0 4 3"), "4行目: num_inputs: 入力数が前のレイヤーのニューロン数を超えています"},
        {"older layout: inputs to an input neuron", Replaced(OldLayered, "\n0 0 0 3", "\n1 0 0 3"), "4行目: num_inputs: 入力数が"},
        {"older layout: input counts wrap 32 bits", OldWrappingInputCounts(), "4行目: num_inputs: 数が大きすぎます"},
        {"older layout: inputs to a hidden layer's bias neuron", Replaced(OldLayered, "3 3 3 0 4 0 ", "3 3 3 2 4 0 "),
         "4行目: num_inputs: バイアスニューロンに入力があります"},
        {"older layout: connection to no neuron", Replaced(OldLayered, "(0 0.1)", "(9 0.1)"), "5行目: connected_to_neuron: 存在しないニューロンです"},
        {"older layout: record of the current layout", Replaced(OldLayered, "(0 0.1)", "(0, 0.1)"), "5行目: weight: 数ではありません"},
        {"older layout: fewer records than inputs", Replaced(OldLayered, "(6 0.75) ", ""), "5行目: connections (connected_to_neuron weight): ファイルが途中で終わっています"},
        {"older layout: trailing garbage", OldLayered + "(0 0.5)\n", "6行目: 最後のレコードの後に余分なデータがあります"},
    };
}

TEST(NetworkFileReader, DamagedFilesAreRefusedWithLineAndFieldAndTheOldNetworkStays)
{
    const std::uint32_t sizes[] = {2, 1};
    TBroxFann net(sizes, 1.0f, 3);
    ExpectEachRefused(BadNetworks(), net, "ネットワークファイルを読み込めません",
                      [&](const QString& path) { net.LoadFromFile(path); });
}

struct FannDeleter {
    void operator()(struct fann* ann) const { fann_destroy(ann); }
};
using FannPtr = std::unique_ptr<struct fann, FannDeleter>;

// The library's answer for one input, compared with the loaded network's.
std::vector<float> LibraryRun(struct fann* ann, std::vector<float> in)
{
    const float* out = fann_run(ann, in.data());
    return {out, out + fann_get_num_output(ann)};
}

using testfiles::Contents;

// Floats compared by their bits, so that NaNs compare too.
std::vector<std::uint32_t> Bits(const std::vector<float>& values)
{
    std::vector<std::uint32_t> bits;
    for (const float v : values) bits.push_back(std::bit_cast<std::uint32_t>(v));
    return bits;
}

// What the wrapper saves of net is what the library saves of the same network, byte for byte.
void ExpectSavedAsTheLibrarySavesIt(TBroxFann& net, struct fann* library, const testfiles::Folder& folder)
{
    const QString ours = folder.Path("ours.net"), theirs = folder.Path("theirs.net");
    net.SaveToFile(ours);
    ASSERT_EQ(fann_save(library, QFile::encodeName(theirs).constData()), 0);
    EXPECT_EQ(Contents(ours), Contents(theirs));
}

// Networks of every shape that the library writes load with the library's own structure,
// weights and answers, also when saved where the decimal separator is ","; saving them again
// writes the library's bytes.
struct TShape {
    const char* name;
    FannPtr ann;
};

// A 3-4-2 network of each shape the library writes: standard, sparse, shortcut and scaled, with
// random weights in -2..2.
std::vector<TShape> LibraryShapes()
{
    const unsigned sizes[] = {3, 4, 2};
    std::vector<TShape> shapes;
    shapes.push_back({"standard", FannPtr(fann_create_standard_array(3, sizes))});
    shapes.push_back({"sparse", FannPtr(fann_create_sparse_array(0.5f, 3, sizes))});
    shapes.push_back({"shortcut", FannPtr(fann_create_shortcut_array(3, sizes))});
    shapes.push_back({"scaled", FannPtr(fann_create_standard_array(3, sizes))});
    const std::unique_ptr<fann_train_data, void (*)(fann_train_data*)> data(fann_create_train(3, 3, 2),
                                                                              fann_destroy_train);
    for (unsigned i = 0; i < 3; ++i) {
        for (unsigned j = 0; j < 3; ++j) data->input[i][j] = 0.25f * (i + j) - 0.3f;
        for (unsigned j = 0; j < 2; ++j) data->output[i][j] = 0.125f * (i * j + 1);
    }
    if (fann_set_scaling_params(shapes[3].ann.get(), data.get(), -1, 1, -1, 1) != 0)
        throw std::runtime_error("no scaling");
    for (const TShape& shape : shapes) fann_randomize_weights(shape.ann.get(), -2.0f, 2.0f);
    return shapes;
}

// The loaded network has the library's weights, bit for bit, and gives its answers: for a scaled
// network, the library's with its scaling applied around the run (Run takes raw values).
void ExpectLibraryNetwork(TBroxFann& net, struct fann* library)
{
    std::vector<TFann_Connection> expected(fann_get_total_connections(library));
    fann_get_connection_array(library, expected.data());
    const auto loaded = Connections(net);
    ASSERT_EQ(loaded.size(), expected.size());
    for (std::size_t c = 0; c < expected.size(); ++c)
        EXPECT_EQ(std::memcmp(&loaded[c], &expected[c], sizeof expected[c]), 0) << c;
    std::vector<float> in(fann_get_num_input(library));
    for (std::size_t i = 0; i < in.size(); ++i) in[i] = 0.1f * static_cast<float>(i % 7) - 0.3f;
    std::vector<float> out(fann_get_num_output(library));
    net.Run(in, out);
    std::vector<float> libraryIn = in;
    if (net.HasScaling()) fann_scale_input(library, libraryIn.data());
    std::vector<float> libraryOut = LibraryRun(library, libraryIn);
    if (net.HasScaling()) fann_descale_output(library, libraryOut.data());
    EXPECT_EQ(out, libraryOut);
}

// Networks of every shape that the library writes load with the library's own structure,
// weights and answers, also when saved where the decimal separator is ","; saving them again
// writes the library's bytes.
TEST(NetworkFileReader, EveryShapeTheLibraryWritesLoadsAsTheLibraryLoadsIt)
{
    if (!testfiles::NumericLocale::Available(testfiles::CommaLocale)) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    const testfiles::Folder folder;
    const std::vector<TShape> shapes = LibraryShapes();

    // The library writes under the "C" locale; the wrapper reads and saves under ",".
    for (const TShape& shape : shapes) {
        const QString path = folder.Path(QString::fromLatin1(shape.name) + ".net");
        ASSERT_EQ(fann_save(shape.ann.get(), QFile::encodeName(path).constData()), 0);
    }
    const testfiles::NumericLocale comma(testfiles::CommaLocale);
    for (const TShape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const QString path = folder.Path(QString::fromLatin1(shape.name) + ".net");
        TBroxFann net(path);

        std::vector<TFann_Connection> expected(fann_get_total_connections(shape.ann.get()));
        fann_get_connection_array(shape.ann.get(), expected.data());
        const auto loaded = Connections(net);
        ASSERT_EQ(loaded.size(), expected.size());
        for (std::size_t c = 0; c < expected.size(); ++c)
            EXPECT_EQ(std::memcmp(&loaded[c], &expected[c], sizeof expected[c]), 0) << c;
        const std::vector<float> in{0.1f, -0.7f, 0.4f};
        std::vector<float> out(2);
        net.Run(in, out);
        // A scaled network answers as the library does with the scaling read from the file (its
        // six decimals): raw values in and out.
        const bool scaled = shape.ann.get() == shapes[3].ann.get();
        FannPtr reread;
        if (scaled) {
            const testfiles::NumericLocale c("C");
            reread.reset(fann_create_from_file(QFile::encodeName(path).constData()));
            ASSERT_TRUE(reread);
        }
        struct fann* library = scaled ? reread.get() : shape.ann.get();
        std::vector<float> libraryIn = in;
        if (scaled) fann_scale_input(library, libraryIn.data());
        std::vector<float> libraryOut = LibraryRun(library, libraryIn);
        if (scaled) fann_descale_output(library, libraryOut.data());
        EXPECT_EQ(out, libraryOut);
        EXPECT_EQ(net.GetNumLayers(), 3u);

        net.SaveToFile(folder.Path("again.net"));
        EXPECT_EQ(Contents(folder.Path("again.net")), Contents(path));
    }
}

// The text as the library writes it on Windows: CR LF line ends, exponents of three digits.
std::string WindowsText(const std::string& text)
{
    const std::string exponents = std::regex_replace(text, std::regex("e([+-])([0-9][0-9])\\b"), "e$010$2");
    return std::regex_replace(exponents, std::regex("\n"), "\r\n");
}

// Files that the library saved on Windows load as the same networks, in both layouts; what is
// saved again is the library's own format.
TEST(NetworkFileReader, FilesSavedOnWindowsLoadAsTheSameNetwork)
{
    const testfiles::Folder folder;
    for (const TShape& shape : LibraryShapes()) {
        SCOPED_TRACE(shape.name);
        const QString native = folder.Path("native.net");
        ASSERT_EQ(fann_save(shape.ann.get(), QFile::encodeName(native).constData()), 0);
        const std::string windows = WindowsText(Contents(native));
        ASSERT_NE(windows.find("e-001"), std::string::npos);
        ASSERT_NE(windows.find("\r\n"), std::string::npos);
        TBroxFann net(folder.Write("windows.net", windows));
        // The library's own load of the LF file: a scaling as the file holds it.
        const FannPtr library(fann_create_from_file(QFile::encodeName(native).constData()));
        ASSERT_TRUE(library);
        ExpectLibraryNetwork(net, library.get());
        net.SaveToFile(folder.Path("again.net"));
        EXPECT_EQ(Contents(folder.Path("again.net")), Contents(native));
    }
    // The older layout, and CR LF alone with a lone CR kept as white space.
    const FannPtr old(fann_create_from_file(QFile::encodeName(folder.Write("old.net", OldLayered)).constData()));
    ASSERT_TRUE(old);
    TBroxFann oldNet(folder.Write("old-windows.net", WindowsText(OldLayered)));
    ExpectLibraryNetwork(oldNet, old.get());
    const FannPtr good(fann_create_from_file(QFile::encodeName(folder.Write("good.net", Good)).constData()));
    ASSERT_TRUE(good);
    TBroxFann crlf(folder.Write("crlf.net", Replaced(WindowsText(Good), "\r\nlayer_sizes", "\r\r\nlayer_sizes")));
    ExpectLibraryNetwork(crlf, good.get());
}

// A network far larger than the reader's window (its text is read in chunks) loads as the
// library loads it; a count past what the file can hold is still refused before anything is
// sized by it.
TEST(NetworkFileReader, LargeNetworksLoadAndCountsStayBoundByTheFile)
{
    const testfiles::Folder folder;
    const std::uint32_t sizes[] = {240, 150, 3};
    TBroxFann created(sizes, 0.9f, 5);
    const QString path = folder.Path("large.net");
    created.SaveToFile(path);
    ASSERT_GT(Contents(path).size(), 1000000u);
    const FannPtr library(fann_create_from_file(QFile::encodeName(path).constData()));
    ASSERT_TRUE(library);
    TBroxFann loaded(path);
    ExpectLibraryNetwork(loaded, library.get());

    const std::string text = Contents(path);
    const std::string bad = Replaced(text, "layer_sizes=241 151 4", "layer_sizes=241 151 400000");
    EXPECT_NE(testfiles::Raised<Exception>([&] { TBroxFann{folder.Write("bad.net", bad)}; })
                  .find("33行目: layer_sizes: 数が大きすぎます"),
              std::string::npos);
    // A value damaged deep in the file is named on its own line.
    const std::size_t last = text.rfind("(");
    const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(last), '\n');
    std::string damaged = text;
    damaged.replace(last + 1, 1, "x");
    EXPECT_NE(testfiles::Raised<Exception>([&] { TBroxFann{folder.Write("damaged.net", damaged)}; })
                  .find(std::to_string(line) + "行目: connected_to_neuron: 数ではありません"),
              std::string::npos);
}

// Files of the older layout load as the library loads them: its structure, weights, activation
// functions and steepnesses, its defaults for everything the file does not hold, and its
// answers. Saved again, such a network is written in the current layout, as the library writes
// it.
TEST(NetworkFileReader, FilesOfTheOlderLayoutLoadAsTheLibraryLoadsThem)
{
    const testfiles::Folder folder;
    const std::pair<const char*, const std::string&> files[] = {
        {"layered", OldLayered}, {"sparse", OldSparse}, {"shortcut", OldShortcut}};
    for (const auto& [name, text] : files) {
        SCOPED_TRACE(name);
        const QString path = folder.Write(QString::fromLatin1(name) + ".net", text);
        const FannPtr library(fann_create_from_file(QFile::encodeName(path).constData()));
        ASSERT_TRUE(library);
        TBroxFann net(path);

        std::vector<TFann_Connection> expected(fann_get_total_connections(library.get()));
        fann_get_connection_array(library.get(), expected.data());
        const auto loaded = Connections(net);
        ASSERT_EQ(loaded.size(), expected.size());
        for (std::size_t c = 0; c < expected.size(); ++c)
            EXPECT_EQ(std::memcmp(&loaded[c], &expected[c], sizeof expected[c]), 0) << c;
        ASSERT_EQ(net.GetNumLayers(), 3u);
        std::vector<std::uint32_t> layers(3), bias(3), libraryLayers(3), libraryBias(3);
        net.GetLayerArray(layers.data());
        net.GetBiasArray(bias.data());
        fann_get_layer_array(library.get(), libraryLayers.data());
        fann_get_bias_array(library.get(), libraryBias.data());
        EXPECT_EQ(layers, libraryLayers);
        EXPECT_EQ(bias, libraryBias);
        EXPECT_EQ(net.GetTrainingAlgorithm(), static_cast<std::uint32_t>(fann_get_training_algorithm(library.get())));

        const std::vector<float> inputs[] = {{0.0f, 0.0f}, {0.25f, -0.5f}, {1.0f, 1.0f}, {-3.0f, 2.5f}};
        for (const std::vector<float>& in : inputs) {
            std::vector<float> out(1);
            net.Run(in, out);
            EXPECT_EQ(out, LibraryRun(library.get(), in)) << in[0] << " " << in[1];
        }

        ExpectSavedAsTheLibrarySavesIt(net, library.get(), folder);
    }
}

// The library writes a weight or parameter that is not a number, or is infinite, as nan, -nan,
// inf or -inf and reads it back; so do we, in both layouts, with the library's answers.
TEST(NetworkFileReader, NonFiniteValuesLoadAsTheLibraryLoadsThem)
{
    const testfiles::Folder folder;
    struct TCase {
        const char* name;
        std::string text;
    };
    const TCase cases[] = {
        {"learning rate", Replaced(Good, "learning_rate=0.700000", "learning_rate=nan")},
        {"momentum and RPROP", Replaced(Replaced(Good, "learning_momentum=0.000000", "learning_momentum=-nan"),
                                        "rprop_delta_max=50.000000", "rprop_delta_max=inf")},
        {"bit fail limit", Replaced(Good, "bit_fail_limit=3.5e-01", "bit_fail_limit=-inf")},
        {"steepness", Replaced(Good, "(3, 3, 0.5)", "(3, 3, inf)")},
        {"weights", Replaced(Replaced(Good, "weight)=(0, 0.1", "weight)=(0, -inf"), "(1, 0.2)", "(1, nan)")},
        {"older layout", Replaced(Replaced(OldLayered, "0.500000 1.250000", "-nan 1.250000"), "(4 -2.5)", "(4 inf)")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.Write("odd.net", c.text);
        const FannPtr library(fann_create_from_file(QFile::encodeName(path).constData()));
        ASSERT_TRUE(library);
        TBroxFann net(path);

        std::vector<float> expected(fann_get_total_connections(library.get()));
        std::vector<TFann_Connection> connections(expected.size());
        fann_get_connection_array(library.get(), connections.data());
        for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = connections[i].weight;
        EXPECT_EQ(Bits(Weights(net)), Bits(expected));
        const std::vector<float> in{0.25f, -0.5f};
        std::vector<float> out(1);
        net.Run(in, out);
        EXPECT_EQ(Bits(out), Bits(LibraryRun(library.get(), in)));

        ExpectSavedAsTheLibrarySavesIt(net, library.get(), folder);
    }
}

// Files of FANN 2.0 carry no scaling line; the library reads them, and so do we.
TEST(NetworkFileReader, FilesOfTheEarlierFormatLoad)
{
    const testfiles::Folder folder;
    const std::string earlier = Replaced(Replaced(Good, "FANN_FLO_2.1", "FANN_FLO_2.0"), "scale_included=0\n", "");
    const TBroxFann net(folder.Write("old.net", earlier));
    EXPECT_EQ(Weights(net), (std::vector<float>{0.1f, 0.2f, 0.3f}));
}

// A save that fails gives the system's reason and names the file; a temporary folder that
// cannot be written is named as such, not blamed on the user's file, which stays as it was.
TEST(NetworkFileReader, SaveAndLoadFailuresNameTheirCause)
{
    const testfiles::Folder folder;
    const std::uint32_t sizes[] = {2, 1};
    TBroxFann net(sizes, 1.0f, 3);
    const QString missing = folder.Path("no-folder/a.net");
    EXPECT_EQ(testfiles::Raised<Exception>([&] { net.SaveToFile(missing); }),
              "書き込めません: " + missing.toStdString() + ": No such file or directory");

    const QString kept = folder.Write("kept.net", Good);
    const QByteArray previous = qgetenv("TMPDIR");
    // A file where the folder should be: nothing can be made in it, even by root.
    const QString noTemp = folder.Write("not-a-folder", "");
    qputenv("TMPDIR", noTemp.toLocal8Bit());
    const std::string saving = testfiles::Raised<Exception>([&] { net.SaveToFile(kept); });
    const std::string loading = testfiles::Raised<Exception>([&] { net.LoadFromFile(kept); });
    if (previous.isNull()) qunsetenv("TMPDIR");
    else qputenv("TMPDIR", previous);
    for (const std::string& message : {saving, loading})
        EXPECT_TRUE(message.starts_with("一時フォルダーに書き込めません: " + noTemp.toStdString() + ": ")) << message;
    EXPECT_EQ(Contents(kept), Good);
}

} // namespace
