#pragma once
// What the export's tests share: the system's C compiler run on generated code, hand-written
// network files with every weight, activation function and steepness fixed, data files.

#include "CExport.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <charconv>
#include <cstdint>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace exporttest {

// The strict flags that the generated code must pass; in the sanitizer build the sanitizers too,
// so that the code's own undefined behaviour stops it.
inline const QStringList StrictFlags = QStringList{"-std=c99", "-Wall", "-Wextra", "-Werror", "-pedantic"} +
                                       QString(TOVRIM_CC_SANITIZE).split(' ', Qt::SkipEmptyParts);

struct TRun {
    int exitCode = -1;
    std::string out, err;
};

inline TRun Execute(const QString& program, const QStringList& arguments, const std::string& input = {},
                    const QString& folder = {})
{
    QProcess process;
    if (!folder.isEmpty()) process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (!process.waitForStarted()) return {};
    process.write(input.data(), static_cast<qint64>(input.size()));
    process.closeWriteChannel();
    process.waitForFinished(120000);
    TRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

// Compiles the code with a driver main.c into folder/program by the system's C compiler (strict
// flags, -lm, and the extra flags); the compiler's run, whose exit code says whether it did.
inline TRun Compile(const testfiles::Folder& folder, const TCCode& code, const std::string& name,
                    const std::string& driver, const QStringList& flags = {"-O2"})
{
    folder.Write(QString::fromStdString(name + ".h"), code.header);
    folder.Write(QString::fromStdString(name + ".c"), code.source);
    folder.Write("main.c", driver);
    const QStringList arguments = StrictFlags + flags +
                                  QStringList{"-o", folder.Path("program"), folder.Path("main.c"),
                                              folder.Path(QString::fromStdString(name + ".c")), "-lm"};
    return Execute(TOVRIM_CC, arguments);
}

// A float's bits, as the drivers read and write them.
inline std::uint32_t Bits(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline std::vector<std::vector<std::uint32_t>> Lines(const std::string& text, int base = 16)
{
    std::vector<std::vector<std::uint32_t>> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::vector<std::uint32_t> values;
        for (std::string word; words >> word;) {
            std::uint32_t v = 0;
            if (base == 16) {
                std::from_chars(word.data(), word.data() + word.size(), v, 16);
            } else {
                std::int32_t s = 0;
                std::from_chars(word.data(), word.data() + word.size(), s);
                v = static_cast<std::uint32_t>(s);
            }
            values.push_back(v);
        }
        lines.push_back(values);
    }
    return lines;
}

// A case's name as a test's name: its words capitalised and run together ("the demo's network",
// "SIGMOID_SYMMETRIC layered" -> TheDemosNetwork, SigmoidSymmetricLayered).
inline std::string TestName(const std::string& name)
{
    std::string test;
    bool start = true;
    for (const char c : name) {
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (c == '\'') continue;
        if (!alnum) {
            start = true;
            continue;
        }
        const char small = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        test += start && small >= 'a' && small <= 'z' ? static_cast<char>(small - 'a' + 'A') : small;
        start = false;
    }
    return test;
}

// The training parameters of a network file, from learning_momentum to
// cascade_num_candidate_groups, as the library writes its defaults (float and fixed point alike).
inline constexpr const char* TrainingParameters =
    "\nlearning_momentum=0.000000\ntraining_algorithm=2\ntrain_error_function=1\ntrain_stop_function=0\n"
    "cascade_output_change_fraction=0.010000\nquickprop_decay=-0.000100\nquickprop_mu=1.750000\n"
    "rprop_increase_factor=1.200000\nrprop_decrease_factor=0.500000\nrprop_delta_min=0.000000\n"
    "rprop_delta_max=50.000000\nrprop_delta_zero=0.100000\ncascade_output_stagnation_epochs=12\n"
    "cascade_candidate_change_fraction=0.010000\ncascade_candidate_stagnation_epochs=12\n"
    "cascade_max_out_epochs=150\ncascade_min_out_epochs=50\ncascade_max_cand_epochs=150\n"
    "cascade_min_cand_epochs=50\ncascade_num_candidate_groups=2\n";

// A neuron of a fully connected (or shortcut) network where the library numbers it: its layer, its
// number in the layer and in the network, the neurons that feed it (from firstInput on), and
// whether it is its layer's bias neuron, which has no inputs.
struct TPlace {
    unsigned layer = 0, inLayer = 0, index = 0, firstInput = 0, inputs = 0;
    bool bias = false;
};

// Every neuron of a network of the layer sizes (bias neurons not counted) in the library's
// order: each layer's neurons, then its bias neuron (in a shortcut network only the input
// layer's). A neuron is fed by every neuron of the layer before, its bias last, or in a shortcut
// network by every neuron before its layer.
inline std::vector<TPlace> Places(const std::vector<unsigned>& sizes, bool shortcut)
{
    std::vector<TPlace> places;
    unsigned start = 0, previousStart = 0;  // the first neuron of this layer and of the layer before
    for (unsigned l = 0; l < sizes.size(); ++l) {
        const bool bias = l == 0 || !shortcut;
        const unsigned inputs = l == 0 ? 0 : shortcut ? start : sizes[l - 1] + 1;
        for (unsigned n = 0; n < sizes[l]; ++n)
            places.push_back({l, n, start + n, shortcut ? 0 : previousStart, inputs, false});
        if (bias) places.push_back({l, sizes[l], start + sizes[l], 0, 0, true});
        previousStart = start;
        start += sizes[l] + (bias ? 1 : 0);
    }
    return places;
}

// One neuron of a hand-written network file: its activation function (library code) and
// steepness.
struct TNeuronKind {
    int function = 3;
    float steepness = 0.5f;
};

// The text of a network file whose every neuron is set: layers (bias neurons not counted), fully
// connected (each neuron fed by every neuron of the layer before, its bias last) or shortcut
// (each fed by every neuron before it), weights drawn in -range..range from seed, kind(layer,
// neuron) for every neuron after the input layer. named(to, k, from) may name another neuron than
// the one that the connection reads by position (files that the library writes never do).
inline std::string NetworkText(const std::vector<unsigned>& sizes, bool shortcut, unsigned seed, float range,
                               const std::function<TNeuronKind(unsigned layer, unsigned neuron)>& kind,
                               const std::function<unsigned(unsigned to, unsigned k, unsigned from)>& named = {})
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> weight(-range, range);
    std::ostringstream t, c;
    t.imbue(std::locale::classic());
    c.imbue(std::locale::classic());
    t << "FANN_FLO_2.1\nnum_layers=" << sizes.size() << "\nlearning_rate=0.700000\nconnection_rate=1.000000\n"
      << "network_type=" << (shortcut ? 1 : 0)
      << TrainingParameters
      << "bit_fail_limit=3.5e-01\n"
         "cascade_candidate_limit=1.0e+03\ncascade_weight_multiplier=4.0e-01\n"
         "cascade_activation_functions_count=10\ncascade_activation_functions=3 5 7 8 10 11 14 15 16 17 \n"
         "cascade_activation_steepnesses_count=4\n"
         "cascade_activation_steepnesses=2.5e-01 5.0e-01 7.5e-01 1.0e+00 \nlayer_sizes=";
    for (std::size_t l = 0; l < sizes.size(); ++l) t << sizes[l] + (l == 0 || !shortcut ? 1 : 0) << ' ';
    t << "\nscale_included=0\nneurons (num_inputs, activation_function, activation_steepness)=";
    c << "\nconnections (connected_to_neuron, weight)=";
    for (const TPlace& p : Places(sizes, shortcut)) {
        const TNeuronKind k = p.layer == 0 || p.bias ? TNeuronKind{0, 0.0f} : kind(p.layer, p.inLayer);
        t << '(' << p.inputs << ", " << k.function << ", " << testfiles::Num(k.steepness) << ") ";
        for (unsigned i = 0; i < p.inputs; ++i)
            c << '(' << (named ? named(p.index, i, p.firstInput + i) : p.firstInput + i) << ", "
              << testfiles::Num(weight(random)) << ") ";
    }
    return t.str() + c.str() + "\n";
}

// A data file of samples for a network of inputs and outputs: the inputs drawn in -range..range
// from seed, with zeros, tiny values and the range's ends among them; outputs 0.
inline std::string DataText(unsigned inputs, unsigned outputs, unsigned samples, unsigned seed, float range)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-range, range);
    const float special[] = {0.0f, -0.0f, 1e-30f, -1e-30f, range, -range, 1.0f, -1.0f};
    std::string text = std::to_string(samples) + " " + std::to_string(inputs) + " " + std::to_string(outputs) + "\n";
    for (unsigned s = 0; s < samples; ++s) {
        for (unsigned i = 0; i < inputs; ++i)
            text += testfiles::Num(s < 8 ? special[(s + i) % 8] : value(random)) + " ";
        text += "\n";
        for (unsigned k = 0; k < outputs; ++k) text += "0 ";
        text += "\n";
    }
    return text;
}

} // namespace exporttest
