// tovrim-fixed: a network in the library's fixed-point build, for the float program that wrote it
// (FixedProtocol.h). It links libfixedfann only, which cannot share a process with the float
// library, and no Qt.

#include "FixedNetworkText.h"
#include "FixedProtocol.h"

#include <fixedfann.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

static_assert(sizeof(fann_type) == 4 && std::numeric_limits<fann_type>::is_integer,
              "the fixed-point build of the library is required");

namespace {

// A refused input: exit 1 with the reason.
class ERefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The results' stream. The library prints its warnings on standard output (an input beyond
// the range of its fixed point), so standard output itself goes to the null device and the
// results to a copy of it made first.
std::FILE* results = nullptr;

void KeepResultsApart()
{
    const int copy = ::dup(1);
    const int null = ::open("/dev/null", O_WRONLY);
    if (copy < 0 || null < 0 || ::dup2(null, 1) < 0) throw std::runtime_error("cannot set the streams up");
    ::close(null);
    results = ::fdopen(copy, "w");
    if (!results) throw std::runtime_error("cannot set the streams up");
}

// The protocol's own lines (the version, the network's size, the samples' shape) are short.
constexpr std::size_t MaxLine = 100;
// The longest number of 32 bits: -2147483648.
constexpr std::size_t MaxNumber = 11;

// A protocol line of standard input without its end; false at the end of the input.
bool ReadLine(std::string& line)
{
    line.clear();
    for (int c; (c = std::getchar()) != EOF;) {
        if (c == '\n') return true;
        if (line.size() == MaxLine) throw ERefused("a line is too long");
        line += static_cast<char>(c);
    }
    if (!line.empty()) throw ERefused("the input ends within a line");
    return false;
}

// The words of a line, each a number or a key.
std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    for (std::size_t at = 0; at < line.size();) {
        const std::size_t end = std::min(line.find(' ', at), line.size());
        if (end == at) throw ERefused("two spaces in a row");
        words.push_back(line.substr(at, end - at));
        at = end + 1;
        if (at == line.size() && end < line.size()) throw ERefused("a space at a line's end");
    }
    return words;
}

template <typename T>
T Number(std::string_view word)
{
    T value{};
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc{} || end != word.data() + word.size()) throw ERefused("not a number: " + std::string(word));
    return value;
}

// The numbers of one sample line, read as they arrive and no further than values holds: memory
// follows the network's size, whatever the line's. false at the end of the input.
bool ReadSample(std::vector<fann_type>& values)
{
    std::string word;
    for (std::size_t i = 0; i < values.size(); ++i) {
        word.clear();
        int c = 0;
        while ((c = std::getchar()) != EOF && c != ' ' && c != '\n') {
            if (word.size() == MaxNumber) throw ERefused("not a number: " + word + "...");
            word += static_cast<char>(c);
        }
        if (c == EOF) {
            if (i == 0 && word.empty()) return false;
            throw ERefused("the input ends within a line");
        }
        if (word.empty())
            throw ERefused(c == ' ' ? "two spaces in a row" : i > 0 ? "a space at a line's end"
                                                                     : "a sample has not the network's size");
        values[i] = Number<fann_type>(word);
        const bool last = i + 1 == values.size();
        if (c == '\n' && !last) throw ERefused("a sample has not the network's size");
        if (c == ' ' && last)
            throw ERefused(std::getchar() == '\n' ? "a space at a line's end" : "a sample has not the network's size");
    }
    return true;
}

struct AnnDeleter {
    void operator()(struct fann* ann) const { fann_destroy(ann); }
};
using AnnPtr = std::unique_ptr<struct fann, AnnDeleter>;

// The checked network through a private file that only this process can reach: made in the
// temporary folder, named for the library by its descriptor where the system has such names, and
// removed before the library reads it.
AnnPtr LoadChecked(const std::string& text)
{
    CheckFixedNetworkText(text);
    const char* folder = std::getenv("TMPDIR");
    std::string name = std::string(folder && *folder ? folder : "/tmp") + "/tovrim-fixed.XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) throw std::runtime_error("cannot make a temporary file in " + name);
    std::string libraryName = "/proc/self/fd/" + std::to_string(fd);
    const bool byDescriptor = ::access(libraryName.c_str(), R_OK) == 0;
    if (byDescriptor) ::unlink(name.c_str());
    // The library keeps a file's name in an error text of 128 bytes.
    if (!byDescriptor) libraryName = name;
    bool written = libraryName.size() < 100;
    for (std::size_t at = 0; written && at < text.size();) {
        const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
        written = n > 0;
        at += written ? static_cast<std::size_t>(n) : 0;
    }
    fann_set_error_log(nullptr, nullptr);
    AnnPtr ann(written ? fann_create_from_file(libraryName.c_str()) : nullptr);
    if (!byDescriptor) ::unlink(name.c_str());
    ::close(fd);
    if (!written) throw std::runtime_error("cannot write a temporary file in " + name);
    if (!ann) throw ERefused("the library cannot read the network");
    fann_set_error_log(reinterpret_cast<struct fann_error*>(ann.get()), nullptr);
    return ann;
}

void Print(const std::string& line)
{
    if (std::fputs(line.c_str(), results) < 0) throw std::runtime_error("cannot write the results");
}

// The values on a line, after key where there is one.
std::string Join(std::string line, const fann_type* values, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (!line.empty()) line += ' ';
        line += std::to_string(values[i]);
    }
    return line + "\n";
}

void Describe(struct fann* ann)
{
    Print("decimal_point " + std::to_string(ann->decimal_point) + "\n");
    Print("multiplier " + std::to_string(ann->multiplier) + "\n");
    Print("network_type " + std::to_string(fann_get_network_type(ann)) + "\n");
    char rate[32];
    const auto end = std::to_chars(rate, rate + sizeof rate, fann_get_connection_rate(ann)).ptr;
    Print("connection_rate " + std::string(rate, end) + "\n");
    const unsigned layers = fann_get_num_layers(ann);
    std::vector<unsigned> sizes(layers), bias(layers);
    fann_get_layer_array(ann, sizes.data());
    fann_get_bias_array(ann, bias.data());
    std::string line = "layers", biasLine = "bias";
    for (unsigned l = 0; l < layers; ++l) {
        (line += ' ') += std::to_string(sizes[l]);
        (biasLine += ' ') += std::to_string(bias[l]);
    }
    Print(line + "\n" + biasLine + "\n");
    Print(Join("sigmoid_results", ann->sigmoid_results, 6));
    Print(Join("sigmoid_values", ann->sigmoid_values, 6));
    Print(Join("sigmoid_symmetric_results", ann->sigmoid_symmetric_results, 6));
    Print(Join("sigmoid_symmetric_values", ann->sigmoid_symmetric_values, 6));
    for (unsigned l = 1; l < layers; ++l)
        for (unsigned n = 0; n < sizes[l] + bias[l]; ++n)
            Print("neuron " + std::to_string(l) + " " + std::to_string(n) + " " +
                  std::to_string(fann_get_activation_function(ann, static_cast<int>(l), static_cast<int>(n))) + " " +
                  std::to_string(fann_get_activation_steepness(ann, static_cast<int>(l), static_cast<int>(n))) + "\n");
    std::vector<struct fann_connection> connections(fann_get_total_connections(ann));
    fann_get_connection_array(ann, connections.data());
    for (const auto& c : connections)
        Print("connection " + std::to_string(c.from_neuron) + " " + std::to_string(c.to_neuron) + " " +
              std::to_string(c.weight) + "\n");
    Print("end\n");
}

// Runs every sample on standard input; with desired outputs, the library's test of each.
void RunSamples(struct fann* ann, bool test)
{
    const unsigned inputs = fann_get_num_input(ann), outputs = fann_get_num_output(ann);
    std::string line;
    if (!ReadLine(line)) throw ERefused("no samples line");
    const auto header = Words(line);
    if (header.size() != 3 || header[0] != fixedprotocol::Samples || Number<unsigned>(header[1]) != inputs ||
        Number<unsigned>(header[2]) != (test ? outputs : 0))
        throw ERefused("the samples do not fit the network");
    // A sample's inputs, then its desired outputs.
    std::vector<fann_type> sample(inputs + (test ? outputs : 0));
    const fann_type* const in = sample.data();
    const fann_type* const desired = in + inputs;
    std::vector<std::int64_t> maxError(outputs, 0);
    std::uint64_t samples = 0, outOfRange = 0;
    const std::int64_t multiplier = ann->multiplier;
    fann_reset_MSE(ann);
    while (ReadSample(sample)) {
        for (unsigned i = 0; i < inputs; ++i)
            if (in[i] > multiplier || in[i] < -multiplier) ++outOfRange;
        ++samples;
        if (!test) {
            Print(Join({}, fann_run(ann, sample.data()), outputs));
            continue;
        }
        const fann_type* out = fann_test(ann, sample.data(), sample.data() + inputs);
        for (unsigned k = 0; k < outputs; ++k) {
            const std::int64_t error = static_cast<std::int64_t>(desired[k]) - out[k];
            maxError[k] = std::max(maxError[k], error < 0 ? -error : error);
        }
    }
    if (!test) return;
    char mse[32];
    const auto end = std::to_chars(mse, mse + sizeof mse, fann_get_MSE(ann)).ptr;
    std::string max = "max_error";
    for (const std::int64_t e : maxError) (max += ' ') += std::to_string(e);
    Print("samples " + std::to_string(samples) + "\nmse " + std::string(mse, end) + "\nbit_fail " +
          std::to_string(fann_get_bit_fail(ann)) + "\nbit_fail_limit " +
          std::to_string(fann_get_bit_fail_limit(ann)) + "\n" + max + "\nout_of_range " + std::to_string(outOfRange) +
          "\nend\n");
}

int Main(int argc, char** argv)
{
    const std::string_view mode = argc == 2 ? argv[1] : "";
    if (mode != fixedprotocol::Describe && mode != fixedprotocol::Run && mode != fixedprotocol::Test) {
        std::fprintf(stderr, "usage: %s describe|run|test < stream (it is started by tovrim-cli)\n",
                     fixedprotocol::Program);
        return 2;
    }
    KeepResultsApart();
    std::string line;
    if (!ReadLine(line) || line != std::string(fixedprotocol::Program) + " " + TOVRIM_VERSION) {
        std::fprintf(stderr, "%s: the caller is not tovrim-cli %s\n", fixedprotocol::Program, TOVRIM_VERSION);
        return 2;
    }
    if (!ReadLine(line)) throw ERefused("no network line");
    const auto words = Words(line);
    if (words.size() != 2 || words[0] != fixedprotocol::Network) throw ERefused("no network line");
    const auto bytes = Number<std::uint32_t>(words[1]);
    // Memory follows what arrives, never the count.
    std::string text;
    for (int c; text.size() < bytes && (c = std::getchar()) != EOF;) text += static_cast<char>(c);
    if (text.size() != bytes) throw ERefused("the network ends early");
    const AnnPtr ann = LoadChecked(text);
    if (mode == fixedprotocol::Describe)
        Describe(ann.get());
    else
        RunSamples(ann.get(), mode == fixedprotocol::Test);
    if (std::fflush(results) != 0) throw std::runtime_error("cannot write the results");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return Main(argc, argv);
    } catch (const ERefused& e) {
        std::fprintf(stderr, "%s: refused: %s\n", fixedprotocol::Program, e.what());
        return 1;
    } catch (const EFixedNetworkText& e) {
        std::fprintf(stderr, "%s: refused: the network: %s\n", fixedprotocol::Program, e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", fixedprotocol::Program, e.what());
        return 1;
    }
}
