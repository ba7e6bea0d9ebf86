/*
 * Puts a float network of the library into fixed point and writes C99 code that gives exactly the
 * answers of the library's fixed-point run. MakeFixedNetwork refuses what the fixed-point save or
 * run cannot handle, has the library write its fixed-point file, reads every neuron's fixed
 * steepness back from that file and collects warnings. FixedCCode starts the helper program on
 * that file to describe the loaded network, rebuilds the run layout from the description, and
 * emits tables and integer code that repeat the library's arithmetic. RunFixed and TestFixed send
 * samples through the same helper, and every answer is parsed strictly, with any unknown key or
 * malformed word throwing.
 */
#include "FixedExport.h"

#include "CWriter.h"
#include "Errors.h"
#include "FixedHelper.h"
#include "RunLayout.h"
#include "TrainingDataFile.h"
#include "Translation.h"
#include "fixed/FixedProtocol.h"

#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

namespace {

using F = TFann_activationfunc_enum;

// How the library's fixed-point run treats each activation function.
enum class TFixedKind { Refused, Linear, Threshold, Sigmoid, SigmoidSymmetric };

// The piecewise linear functions count as Linear here because the fixed-point run ignores their
// steepness; any function not listed is refused.
TFixedKind FixedKind(F function)
{
    switch (function) {
    case F::FANN_LINEAR:
    case F::FANN_LINEAR_PIECE:
    case F::FANN_LINEAR_PIECE_SYMMETRIC: return TFixedKind::Linear;
    case F::FANN_THRESHOLD:
    case F::FANN_THRESHOLD_SYMMETRIC: return TFixedKind::Threshold;
    case F::FANN_SIGMOID:
    case F::FANN_SIGMOID_STEPWISE: return TFixedKind::Sigmoid;
    case F::FANN_SIGMOID_SYMMETRIC:
    case F::FANN_SIGMOID_SYMMETRIC_STEPWISE: return TFixedKind::SigmoidSymmetric;
    default: return TFixedKind::Refused;
    }
}

QString NeuronText(const TRunNeuron& n)
{
    return Tr("FixedExport", "neuron %1 (layer %2)").arg(QString::number(n.index), QString::number(n.layer));
}

// The refusals that a neuron's function and steepness cause; fixedSteepness is the one in the
// fixed-point file. Without the float network (fromFloat false) only what the fixed-point run
// cannot do is refused; steepness is then the fixed-point one's value.
void CheckNeuron(const TRunNeuron& n, F function, float steepness, std::int32_t fixedSteepness, bool fromFloat)
{
    // The function's value indexes the names table; ReadDescription bounds it before it gets here.
    const QString name = QString::fromLatin1(ActivationFunctionNames()[static_cast<std::size_t>(function)]);
    switch (FixedKind(function)) {
    case TFixedKind::Refused:
        throw Exception(Tr("FixedExport", "%1 has the activation function %2, which the library's fixed-point run "
                                          "cannot compute")
                            .arg(NeuronText(n), name));
    case TFixedKind::Linear:
        // Only a float steepness of exactly 1 makes the float and fixed answers agree, so anything
        // else is refused when the float network is known.
        if (fromFloat && steepness != 1.0f)
            throw Exception(Tr("FixedExport", "%1 has %2 with the steepness %3: the library's fixed-point run ignores "
                                              "it (only 1 gives the same answers)")
                                .arg(NeuronText(n), name, QString::number(steepness)));
        break;
    case TFixedKind::Threshold:
        // The negated test also refuses a NaN steepness, along with zero and negative ones.
        if (fromFloat && !(steepness > 0.0f))
            throw Exception(Tr("FixedExport", "%1 has %2 with the steepness %3: the library's fixed-point run ignores "
                                              "it (only a positive one gives the same answers)")
                                .arg(NeuronText(n), name, QString::number(steepness)));
        break;
    case TFixedKind::Sigmoid:
    case TFixedKind::SigmoidSymmetric:
        // Checked in both modes, because the file's integer steepness is the divisor, whatever the
        // float one was.
        if (fixedSteepness <= 0)
            throw Exception(Tr("FixedExport", "%1 has %2 with the steepness %3, which is not positive in fixed point "
                                              "(the library's fixed-point run divides by it)")
                                .arg(NeuronText(n), name, QString::number(steepness)));
        break;
    }
}

// The words of the fixed-point file's line that begins with key, the key's = excluded.
std::string FileLine(const std::string& file, const std::string& key)
{
    // The key is matched only after a newline, so it cannot match the file's first line. The
    // returned text starts after the newline, the key and the '='.
    const std::size_t at = file.find("\n" + key + "=");
    if (at == std::string::npos) throw Exception(Tr("FixedExport", "the library's fixed-point file cannot be read"));
    const std::size_t start = at + key.size() + 2;
    // On the file's last line, with no newline after it, the substring runs to the end.
    return file.substr(start, file.find('\n', start) - start);
}

// The steepness of every neuron in the fixed-point file, in the library's numbering. The library
// writes a negative one as the unsigned number of its 32 bits, and reads it back so.
std::vector<std::int32_t> FixedSteepnesses(const std::string& file)
{
    std::vector<std::int32_t> steepness;
    const std::string records = FileLine(file, "neurons (num_inputs, activation_function, activation_steepness)");
    // Each '(' starts one record of the form "(num_inputs, function, steepness)".
    for (std::size_t at = records.find('('); at != std::string::npos; at = records.find('(', at + 1)) {
        // Two ", " separators are skipped to reach the third field, the steepness.
        const std::size_t second = records.find(", ", records.find(", ", at) + 2);
        std::int64_t value = 0;
        if (second == std::string::npos ||
            std::from_chars(records.data() + second + 2, records.data() + records.size(), value).ec != std::errc{} ||
            value < INT32_MIN || value > UINT32_MAX)
            throw Exception(Tr("FixedExport", "the library's fixed-point file cannot be read"));
        // Both forms of a negative value come out the same; for example, 4294967295 or -1 in the
        // file both become -1.
        steepness.push_back(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
    }
    return steepness;
}

// What tovrim-fixed reports of the network that the library loaded.
struct TLoaded {
    std::int32_t decimalPoint = 0, multiplier = 0;
    bool shortcut = false;
    float connectionRate = 0.0f;
    std::vector<std::uint32_t> layers, bias;
    // The library's stepwise sigmoid tables have six entries each: breakpoints (values) and the
    // answers there (results).
    std::int32_t sigmoidResults[6]{}, sigmoidValues[6]{}, symmetricResults[6]{}, symmetricValues[6]{};
    // Keyed by layer and position in layer, giving the function and the fixed steepness. A
    // repeated neuron line overwrites the earlier one.
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::pair<F, std::int32_t>> neurons;
    // Parallel to weights: the k-th connection has the k-th weight, in the helper's order.
    std::vector<TRunConnection> connections;
    std::vector<std::int32_t> weights;
};

[[noreturn]] void Unreadable()
{
    throw Exception(Tr("FixedExport", "the answer of the program that runs fixed-point networks cannot be read"));
}

// The next word of the helper's answer, a number of type T and nothing else.
template <typename T>
T Word(std::istringstream& words)
{
    std::string word;
    T value{};
    // A missing word makes the whole answer unreadable.
    if (!(words >> word)) Unreadable();
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be the number, so "12x" or "1.5" for an integer is refused.
    if (ec != std::errc{} || end != word.data() + word.size()) Unreadable();
    return value;
}

TLoaded ReadDescription(const std::string& answer)
{
    TLoaded loaded;
    std::istringstream lines(answer);
    bool ended = false;
    // Lines after "end" are never read; a missing "end" is refused below.
    for (std::string line; !ended && std::getline(lines, line);) {
        std::istringstream words(line);
        std::string key;
        // An empty line leaves key empty and falls to Unreadable.
        words >> key;
        const auto table = [&](std::int32_t* into) {
            for (int k = 0; k < 6; ++k) into[k] = Word<std::int32_t>(words);
        };
        if (key == "decimal_point") loaded.decimalPoint = Word<std::int32_t>(words);
        else if (key == "multiplier") loaded.multiplier = Word<std::int32_t>(words);
        else if (key == "network_type") loaded.shortcut = Word<std::uint32_t>(words) == 1;
        else if (key == "connection_rate") loaded.connectionRate = Word<float>(words);
        else if (key == "layers" || key == "bias") {
            auto& list = key == "layers" ? loaded.layers : loaded.bias;
            // Each word gets its own stream so Word rejects trailing junk word by word; the list
            // takes the rest of the line.
            for (std::string word; words >> word;) {
                std::istringstream one(word);
                list.push_back(Word<std::uint32_t>(one));
            }
        } else if (key == "sigmoid_results") table(loaded.sigmoidResults);
        else if (key == "sigmoid_values") table(loaded.sigmoidValues);
        else if (key == "sigmoid_symmetric_results") table(loaded.symmetricResults);
        else if (key == "sigmoid_symmetric_values") table(loaded.symmetricValues);
        else if (key == "neuron") {
            const auto layer = Word<std::uint32_t>(words), neuron = Word<std::uint32_t>(words);
            const auto function = Word<std::uint32_t>(words);
            // Bounding the function keeps the enum cast and the names lookup within the known
            // functions.
            if (function >= ActivationFunctionNames().size()) Unreadable();
            loaded.neurons[{layer, neuron}] = {static_cast<F>(function), Word<std::int32_t>(words)};
        } else if (key == "connection") {
            const auto from = Word<std::uint32_t>(words), to = Word<std::uint32_t>(words);
            loaded.connections.push_back({from, to});
            loaded.weights.push_back(Word<std::int32_t>(words));
        } else if (key == "end") ended = true;
        else Unreadable();
    }
    // At least an input and an output layer are needed, with a bias count per layer. A decimal
    // point of 0..30 keeps 1 << it within int32_t, and the multiplier must equal that power; at 13
    // it is 8192.
    if (!ended || loaded.layers.size() < 2 || loaded.bias.size() != loaded.layers.size() ||
        loaded.decimalPoint < 0 || loaded.decimalPoint > 30 || loaded.multiplier != (1 << loaded.decimalPoint))
        Unreadable();
    return loaded;
}

// Values are separated by spaces, and each line ends with a newline, the line format the helper
// reads.
std::string FixedLine(const std::vector<std::int32_t>& values)
{
    std::string line;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) line += ' ';
        line += std::to_string(values[i]);
    }
    return line + "\n";
}

// The @…@ markers in these texts stay as they are in the code handed to CCode.
const char* const FixedAbout =
    "/* The network @P@ in fixed point, C99, generated by Tovrim from a network of the FANN library:\n"
    "   32-bit integer arithmetic only, no dynamic memory, no library but <stdint.h>.\n"
    "\n"
    "   A value v is v * 2^@N@_DECIMAL_POINT (1.0 is @N@_MULTIPLIER). @P@_run gives exactly the\n"
    "   answers of the fixed-point build of FANN (libfixedfann) running the network's fixed-point\n"
    "   file: the same sums, wrapping around in 32 bits where they overflow as the library's do, and\n"
    "   the library's stepwise sigmoids with the tables that it computes for this decimal point.\n"
    "   The library chose its decimal point for inputs within -@N@_MULTIPLIER..@N@_MULTIPLIER; beyond\n"
    "   them the sums may overflow (and the library warns). */\n";

// The wrap maps 0xffffffff to 0x7fffffff - 0x7fffffff - 1 = -1. The mult shift rounds down, for
// example p = -3 shifted by 1 gives -(2 >> 1) - 1 = -2.
const char* const FixedArithmetic =
    "/* A 32-bit pattern as the two's complement number that it is, without relying on how the\n"
    "   compiler converts. */\n"
    "static int32_t @P@_wrap(uint32_t x)\n"
    "{\n"
    "    return x <= 0x7fffffffu ? (int32_t)x : (int32_t)(x - 0x80000000u) - 0x7fffffff - 1;\n"
    "}\n"
    "\n"
    "/* a * b in 32 bits, wrapped around (0u keeps the product unsigned where int is wider). */\n"
    "static int32_t @P@_times(int32_t a, int32_t b)\n"
    "{\n"
    "    return @P@_wrap((uint32_t)((0u + (uint32_t)a) * (uint32_t)b));\n"
    "}\n"
    "\n"
    "/* a * b >> @N@_DECIMAL_POINT, shifted towards minus infinity as the library's shift does. */\n"
    "static int32_t @P@_mult(int32_t a, int32_t b)\n"
    "{\n"
    "    const int32_t p = @P@_times(a, b);\n"
    "    return p >= 0 ? p >> @N@_DECIMAL_POINT : -(int32_t)((uint32_t)(-(p + 1)) >> @N@_DECIMAL_POINT) - 1;\n"
    "}\n";

// The sum is kept unsigned so that overflow wraps with defined behaviour, as the library's does.
const char* const FixedDot =
    "/* The sum of w[i] * v[i] for i < n, wrapped around in 32 bits (so in any order). */\n"
    "static int32_t @P@_dot(const int32_t *w, const int32_t *v, @I@ n)\n"
    "{\n"
    "    uint32_t sum = 0;\n"
    "    @I@ i;\n"
    "    for (i = 0; i < n; ++i) sum += (uint32_t)@P@_mult(w[i], v[i]);\n"
    "    return @P@_wrap(sum);\n"
    "}\n";

// Used for blocks whose inputs are not contiguous; the from table gives each connection's source
// neuron.
const char* const FixedDotFrom =
    "/* The same with the values read from the neurons that from names. */\n"
    "static int32_t @P@_dot_from(const int32_t *w, const @S@ *from, const int32_t *v, @I@ n)\n"
    "{\n"
    "    uint32_t sum = 0;\n"
    "    @I@ i;\n"
    "    for (i = 0; i < n; ++i) sum += (uint32_t)@P@_mult(w[i], v[from[i]]);\n"
    "    return @P@_wrap(sum);\n"
    "}\n";

// The library's stepwise function: its comparisons in its order (which matters where its tables
// are not in order), and each straight piece in its 32-bit arithmetic.
const char* const FixedStepwise =
    "/* The straight piece from (a, ra) to (b, rb) at x, in the library's 32-bit arithmetic. */\n"
    "static int32_t @P@_piece(int32_t a, int32_t ra, int32_t b, int32_t rb, int32_t x)\n"
    "{\n"
    "    const int32_t p = @P@_times(@P@_wrap((uint32_t)rb - (uint32_t)ra), @P@_wrap((uint32_t)x - (uint32_t)a));\n"
    "    const int32_t d = @P@_wrap((uint32_t)b - (uint32_t)a);\n"
    "    const int32_t q = d == -1 ? @P@_wrap(0u - (uint32_t)p) : p / d;\n"
    "    return @P@_wrap((uint32_t)q + (uint32_t)ra);\n"
    "}\n"
    "\n"
    "/* FANN's stepwise sigmoid: low before at[0], high from at[5], straight pieces between. */\n"
    "static int32_t @P@_stepwise(int32_t x, const int32_t *at, const int32_t *r, int32_t low, int32_t high)\n"
    "{\n"
    "    if (x < at[4]) {\n"
    "        if (x < at[2]) {\n"
    "            if (x < at[1]) return x < at[0] ? low : @P@_piece(at[0], r[0], at[1], r[1], x);\n"
    "            return @P@_piece(at[1], r[1], at[2], r[2], x);\n"
    "        }\n"
    "        return x < at[3] ? @P@_piece(at[2], r[2], at[3], r[3], x) : @P@_piece(at[3], r[3], at[4], r[4], x);\n"
    "    }\n"
    "    return x < at[5] ? @P@_piece(at[4], r[4], at[5], r[5], x) : high;\n"
    "}\n";

// The library's fixed-point save halves the largest sum of absolute weights until it is below 1,
// which never ends for one that is not finite, and writes a weight that is no number as the
// smallest integer: such networks are refused before it sees them. It takes every value that a
// sum reads to lie within -1..1 (the bias neurons' 1 included), so a neuron's sum of absolute
// weights, added in float as it adds them, is the largest sum that it allows for.
void CheckFinite(const TFloatRun& run)
{
    // Every refusal throws, so the first non-finite value found ends the check.
    const auto refuse = [](const QString& what) {
        throw Exception(Tr("FixedExport", "the network cannot be put in fixed point: %1").arg(what));
    };
    for (const float w : run.weights)
        if (!std::isfinite(w)) refuse(Tr("FixedExport", "a weight is not a finite number"));
    for (const float s : run.steepness)
        if (!std::isfinite(s)) refuse(Tr("FixedExport", "a steepness is not a finite number"));
    // The sum runs per computed neuron over its contiguous connections, in float and in order,
    // matching how the save adds them; infinity here would keep its halving loop from ever ending.
    for (const TRunNeuron& n : run.layout.computed) {
        float sum = 0.0f;
        for (std::uint32_t c = n.firstConnection; c < n.firstConnection + n.connections; ++c)
            sum += std::fabs(run.weights[c]);
        if (!std::isfinite(sum))
            refuse(Tr("FixedExport", "the absolute weights of %1 add up to more than a float holds").arg(NeuronText(n)));
    }
}

std::vector<std::string> Integers(const std::int32_t* values, std::size_t count)
{
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < count; ++i)
        // The smallest int32_t has no literal of its own: its negation does not fit.
        texts.push_back(values[i] == INT32_MIN ? "(-2147483647 - 1)" : std::to_string(values[i]));
    return texts;
}

} // namespace

TFixedNetwork MakeFixedNetwork(const TBroxFann& network)
{
    // Refused before anything is computed, since the fixed-point file would lose the scaling.
    if (network.HasScaling())
        throw Exception(Tr("FixedExport", "a scaled network cannot be put in fixed point: the library's fixed-point "
                                          "file has no scaling, so its network would take raw values for scaled ones"));
    // Gives, for each computed neuron in layout order, its function and float steepness beside the
    // layout.
    const TFloatRun neurons = MakeFloatRun(network);
    CheckFinite(neurons);
    // Refused functions are rejected before the library's save runs; the 0 passed as fixed
    // steepness is never looked at for them.
    for (std::size_t i = 0; i < neurons.layout.computed.size(); ++i)
        if (FixedKind(neurons.function[i]) == TFixedKind::Refused)
            CheckNeuron(neurons.layout.computed[i], neurons.function[i], neurons.steepness[i], 0, true);

    // The library chooses the decimal point while saving; a negative one is its sign that the sums
    // cannot fit.
    const TFixedFile file = network.SaveToFixed();
    if (file.decimalPoint < 0)
        throw Exception(Tr("FixedExport", "the network's sums do not fit 32 bits in fixed point (the library's "
                                          "decimal point is %1): its weights are too large")
                            .arg(file.decimalPoint));
    TFixedNetwork fixed;
    fixed.file = file.bytes.toStdString();
    fixed.decimalPoint = file.decimalPoint;
    fixed.numInput = network.GetNumInput();
    fixed.numOutput = network.GetNumOutput();
    // Indexed by the neuron's number in the library, which n.index gives; a file with fewer
    // records is unreadable.
    const std::vector<std::int32_t> fixedSteepness = FixedSteepnesses(fixed.file);
    bool sigmoid = false;
    for (std::size_t i = 0; i < neurons.layout.computed.size(); ++i) {
        const TRunNeuron& n = neurons.layout.computed[i];
        if (n.index >= fixedSteepness.size())
            throw Exception(Tr("FixedExport", "the library's fixed-point file cannot be read"));
        // Now the fixed steepness is known: a sigmoid whose small positive float steepness ends up
        // not positive in the file is refused here.
        CheckNeuron(n, neurons.function[i], neurons.steepness[i], fixedSteepness[n.index], true);
        const TFixedKind kind = FixedKind(neurons.function[i]);
        // Remembers whether any sigmoid exists, since the overflow warning below only matters for
        // them.
        sigmoid = sigmoid || kind == TFixedKind::Sigmoid || kind == TFixedKind::SigmoidSymmetric;
    }
    if (fixed.decimalPoint < 6)
        fixed.warnings.push_back(Tr("FixedExport", "the decimal point is %1: below 6 the fixed-point network is "
                                                   "coarse, and the library advises against it")
                                     .arg(fixed.decimalPoint)
                                     .toStdString());
    if (fixed.decimalPoint >= 15 && sigmoid)
        fixed.warnings.push_back(Tr("FixedExport", "at the decimal point %1 the library's stepwise sigmoid tables "
                                                   "overflow 32 bits: its sigmoids reach their ends early")
                                     .arg(fixed.decimalPoint)
                                     .toStdString());
    return fixed;
}

std::int32_t ToFixed(float value, int decimalPoint)
{
    // Exact: a power of two only moves the point. What lies between the bounds keeps 32 bits once
    // its fraction is dropped.
    const double scaled = std::ldexp(static_cast<double>(value), decimalPoint);
    // A value past a bound, or NaN, which fails both comparisons, is refused. Up to -2147483648.99
    // still truncates to INT32_MIN.
    if (!(scaled > -2147483649.0 && scaled < 2147483648.0))
        throw Exception(Tr("FixedExport", "the value %1 does not fit 32 bits in the fixed point of the network "
                                          "(decimal point %2)")
                            .arg(QString::number(value), QString::number(decimalPoint)));
    // The cast drops the fraction toward zero; for example, 1.5 at decimal point 13 gives 12288.
    return static_cast<std::int32_t>(scaled);
}

TCCode FixedCCode(const TFixedNetwork& fixed, const TCExportOptions& options, const QString& helper)
{
    // Names are checked before the helper process is started.
    CheckNames(options);
    // The helper loads the file with the fixed-point library and describes what it loaded, so the
    // code follows the library's network, not the float one.
    TFixedHelper process(helper, fixedprotocol::Describe, fixed.file);
    const TLoaded loaded = ReadDescription(process.Finish());
    // The layout is rebuilt from the description, so the connection order matches the weights as
    // the helper listed them.
    const TRunLayout layout =
        MakeRunLayout(loaded.layers, loaded.bias, loaded.connections, loaded.connectionRate, loaded.shortcut);
    std::vector<F> function;
    std::vector<std::int32_t> steepness;
    for (const TRunNeuron& n : layout.computed) {
        const auto found = loaded.neurons.find({n.layer, n.inLayer});
        if (found == loaded.neurons.end()) Unreadable();
        function.push_back(found->second.first);
        steepness.push_back(found->second.second);
        // Only the fixed-point run's limits are checked (fromFloat false). The float steepness is
        // the file's integer moved back by the decimal point, for the message only: 4096 at
        // decimal point 12 reads as 1.
        CheckNeuron(n, function.back(), std::ldexp(static_cast<float>(found->second.second), -loaded.decimalPoint),
                    found->second.second, false);
    }
    // Neighbouring neurons with the same function and fixed steepness share one block, so one loop
    // computes them.
    const std::vector<TNeuronBlock> blocks = NeuronBlocks(layout, [&](std::size_t a, std::size_t b) {
        return function[a] == function[b] && steepness[a] == steepness[b];
    });
    // Indexed blocks need the from table and dot_from; contiguous ones need dot. Each is emitted
    // only when some block uses it.
    const bool anyIndexed =
        std::any_of(blocks.begin(), blocks.end(), [](const TNeuronBlock& b) { return !b.contiguous; });
    const bool anyContiguous =
        std::any_of(blocks.begin(), blocks.end(), [](const TNeuronBlock& b) { return b.contiguous; });
    const std::string& p = options.name;

    std::string s = FixedAbout;
    s += "#include \"@H@\"\n\n#include <stdint.h>\n\n";
    // A network without connections gets no weight table.
    if (!loaded.weights.empty())
        s += CTable(p, "weight", "int32_t", Integers(loaded.weights.data(), loaded.weights.size()));
    if (anyIndexed) {
        std::vector<std::string> sources;
        for (const std::uint32_t from : layout.source) sources.push_back(std::to_string(from));
        s += CTable(p, "from", "@S@", sources);
    }
    // The breakpoints of each sigmoid and steepness: the library's table divided by the steepness.
    std::map<std::pair<bool, std::int32_t>, std::string> breakpoints;
    bool sigmoid = false, symmetric = false;
    for (std::size_t i = 0; i < function.size(); ++i) {
        const TFixedKind kind = FixedKind(function[i]);
        if (kind != TFixedKind::Sigmoid && kind != TFixedKind::SigmoidSymmetric) continue;
        const bool isSymmetric = kind == TFixedKind::SigmoidSymmetric;
        (isSymmetric ? symmetric : sigmoid) = true;
        const auto key = std::make_pair(isSymmetric, steepness[i]);
        // Each sigmoid kind and steepness pair gets one breakpoint table, shared by all its
        // neurons.
        if (breakpoints.count(key)) continue;
        const std::string name =
            std::string(isSymmetric ? "symmetric_at_" : "sigmoid_at_") + std::to_string(steepness[i]);
        const std::int32_t* values = isSymmetric ? loaded.symmetricValues : loaded.sigmoidValues;
        std::int32_t at[6];
        // Integer division truncates toward zero; a breakpoint of 8192 with steepness 2048 becomes
        // 4.
        for (int k = 0; k < 6; ++k) at[k] = values[k] / steepness[i];
        s += CTable(p, name, "int32_t", Integers(at, 6));
        breakpoints[key] = "@P@_" + name;
    }
    // The result tables are emitted only for the sigmoid kinds that some neuron uses.
    if (sigmoid) s += CTable(p, "sigmoid_results", "int32_t", Integers(loaded.sigmoidResults, 6));
    if (symmetric) s += CTable(p, "symmetric_results", "int32_t", Integers(loaded.symmetricResults, 6));
    s += '\n';
    s += FixedArithmetic;
    s += '\n';
    if (anyContiguous) s += FixedDot + std::string("\n");
    if (anyIndexed) s += FixedDotFrom + std::string("\n");
    if (sigmoid || symmetric) s += FixedStepwise + std::string("\n");

    s += "void @P@_run(const int32_t *input, int32_t *output)\n{\n";
    // v holds every neuron's value in the layout's numbering, with the inputs first.
    s += "    int32_t v[" + std::to_string(layout.neurons) + "];\n    @I@ i;\n\n";
    s += "    for (i = 0; i < @N@_NUM_INPUT; ++i) v[i] = input[i];\n";
    // For each block, the lambda turns the sum expression into its activation. The linear
    // functions ignore their steepness, as the fixed-point run does.
    s += NeuronStatements(layout, blocks, "@N@_MULTIPLIER", [&](const TNeuronBlock& b, const std::string& sum) {
        const F f = function[b.first];
        switch (f) {
        case F::FANN_LINEAR: return sum;
        case F::FANN_THRESHOLD: return sum + " < 0 ? 0 : @N@_MULTIPLIER";
        case F::FANN_THRESHOLD_SYMMETRIC: return sum + " < 0 ? -@N@_MULTIPLIER : @N@_MULTIPLIER";
        case F::FANN_LINEAR_PIECE: return "@P@_clip(" + sum + ", 0)";
        case F::FANN_LINEAR_PIECE_SYMMETRIC: return "@P@_clip(" + sum + ", -@N@_MULTIPLIER)";
        default: break;
        }
        const bool isSymmetric = FixedKind(f) == TFixedKind::SigmoidSymmetric;
        // The lookup cannot miss: every sigmoid neuron's kind and steepness pair was added to
        // breakpoints above.
        return "@P@_stepwise(" + sum + ", " + breakpoints.at({isSymmetric, steepness[b.first]}) + ", " +
               (isSymmetric ? "@P@_symmetric_results, -@N@_MULTIPLIER" : "@P@_sigmoid_results, 0") +
               ", @N@_MULTIPLIER)";
    });
    s += "    for (i = 0; i < @N@_NUM_OUTPUT; ++i) output[i] = v[" + std::to_string(layout.firstOutput) + " + i];\n}\n";
    if (std::any_of(function.begin(), function.end(), [](F f) {
            return f == F::FANN_LINEAR_PIECE || f == F::FANN_LINEAR_PIECE_SYMMETRIC;
        })) {
        // The clip function goes in just before @P@_run so it is defined before its first use. The
        // run's text is always present, having been appended above.
        const std::size_t run = s.find("void @P@_run(");
        s.insert(run, "/* x held within low..@N@_MULTIPLIER. */\nstatic int32_t @P@_clip(int32_t x, int32_t low)\n{\n"
                      "    return x < low ? low : x > @N@_MULTIPLIER ? @N@_MULTIPLIER : x;\n}\n\n");
    }
    // The header text defines the decimal point and the multiplier, and declares the run function.
    return CCode(options, layout, s,
                 "#include <stdint.h>\n\n#define @N@_DECIMAL_POINT " + std::to_string(loaded.decimalPoint) +
                     "\n#define @N@_MULTIPLIER " + std::to_string(loaded.multiplier) + "\n",
                 "/* The network's outputs for one sample, in fixed point: input holds @N@_NUM_INPUT "
                     "values, output\n   receives @N@_NUM_OUTPUT. */\nvoid @P@_run(const int32_t *input, int32_t "
                     "*output);\n");
}

std::vector<std::vector<std::int32_t>> RunFixed(const TFixedNetwork& fixed,
                                               const std::vector<std::vector<std::int32_t>>& inputs,
                                               const QString& helper)
{
    TFixedHelper process(helper, fixedprotocol::Run, fixed.file);
    // The header gives the input count and 0 outputs; the samples are already in fixed point.
    process.Write(std::string(fixedprotocol::Samples) + " " + std::to_string(fixed.numInput) + " 0\n");
    for (const auto& sample : inputs) process.Write(FixedLine(sample));
    std::vector<std::vector<std::int32_t>> outputs;
    std::istringstream lines(process.Finish());
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::vector<std::int32_t> values;
        // Each answer line must have exactly numOutput numbers first; any words after them are not
        // read.
        for (std::uint32_t k = 0; k < fixed.numOutput; ++k) values.push_back(Word<std::int32_t>(words));
        outputs.push_back(values);
    }
    // One answer line per sample is required, or the whole answer is refused.
    if (outputs.size() != inputs.size()) Unreadable();
    return outputs;
}

TFixedTestResult TestFixed(const TFixedNetwork& fixed, const QString& DataFile, const QString& helper)
{
    TFixedHelper process(helper, fixedprotocol::Test, fixed.file);
    // Test samples carry the desired outputs after the inputs, so both counts are announced.
    process.Write(std::string(fixedprotocol::Samples) + " " + std::to_string(fixed.numInput) + " " +
                  std::to_string(fixed.numOutput) + "\n");
    std::vector<std::int32_t> line(fixed.numInput + fixed.numOutput);
    // Each sample is put into fixed point with ToFixed before it is written, which throws on a
    // value that does not fit.
    TTrainingDataFile::ForEachSample(DataFile, fixed.numInput, fixed.numOutput, [&](float* inputs, float* outputs) {
        for (std::uint32_t i = 0; i < fixed.numInput; ++i) line[i] = ToFixed(inputs[i], fixed.decimalPoint);
        for (std::uint32_t k = 0; k < fixed.numOutput; ++k)
            line[fixed.numInput + k] = ToFixed(outputs[k], fixed.decimalPoint);
        process.Write(FixedLine(line));
    });
    TFixedTestResult result;
    result.test.MaxError.assign(fixed.numOutput, 0.0f);
    std::istringstream lines(process.Finish());
    bool ended = false;
    for (std::string text; !ended && std::getline(lines, text);) {
        std::istringstream words(text);
        std::string key;
        words >> key;
        // One fixed-point unit as a float: at decimal point 13 it is 1/8192, so a max_error of 819
        // reads as about 0.1.
        const float one = std::ldexp(1.0f, -fixed.decimalPoint);
        if (key == "samples") result.test.Samples = Word<std::uint32_t>(words);
        else if (key == "mse") result.test.MSE = Word<float>(words);
        else if (key == "bit_fail") result.test.BitFail = Word<std::uint32_t>(words);
        else if (key == "bit_fail_limit")
            result.test.BitFailLimit = static_cast<float>(Word<std::int32_t>(words)) * one;
        else if (key == "max_error")
            for (float& e : result.test.MaxError) e = static_cast<float>(Word<std::int64_t>(words)) * one;
        else if (key == "out_of_range") result.inputsOutOfRange = Word<std::uint64_t>(words);
        else if (key == "end") ended = true;
        else Unreadable();
    }
    // An answer that ends before "end" is refused.
    if (!ended) Unreadable();
    return result;
}
