#pragma once
// Hand-written network files in the library's saved format, so that a test fixes every weight;
// the tests' shared helpers: an exception's message, the process locale for one test, a folder
// of the test's own.

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <charconv>
#include <clocale>
#include <fstream>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace testfiles {

// A number as the library writes it, whatever the process locale.
inline std::string Num(float value)
{
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

// The text of a fully connected network file with the given layer sizes (bias neurons not
// counted) and weights in the library's connection order: for each neuron after the input
// layer, one weight per neuron of the layer before, its bias last.
inline std::string NetworkText(const std::vector<unsigned>& sizes, const std::vector<float>& weights,
                               int trainingAlgorithm = 2)
{
    std::ostringstream t, connections;
    t.imbue(std::locale::classic());
    connections.imbue(std::locale::classic());
    t << "FANN_FLO_2.1\nnum_layers=" << sizes.size()
      << "\nlearning_rate=0.700000\nconnection_rate=1.000000\nnetwork_type=0\n"
         "learning_momentum=0.000000\ntraining_algorithm="
      << trainingAlgorithm
      << "\ntrain_error_function=1\ntrain_stop_function=0\n"
         "cascade_output_change_fraction=0.010000\nquickprop_decay=-0.000100\n"
         "quickprop_mu=1.750000\nrprop_increase_factor=1.200000\n"
         "rprop_decrease_factor=0.500000\nrprop_delta_min=0.000000\n"
         "rprop_delta_max=50.000000\nrprop_delta_zero=0.100000\n"
         "cascade_output_stagnation_epochs=12\ncascade_candidate_change_fraction=0.010000\n"
         "cascade_candidate_stagnation_epochs=12\ncascade_max_out_epochs=150\n"
         "cascade_min_out_epochs=50\ncascade_max_cand_epochs=150\n"
         "cascade_min_cand_epochs=50\ncascade_num_candidate_groups=2\n"
         "bit_fail_limit=3.5e-01\ncascade_candidate_limit=1.0e+03\n"
         "cascade_weight_multiplier=4.0e-01\ncascade_activation_functions_count=10\n"
         "cascade_activation_functions=3 5 7 8 10 11 14 15 16 17 \n"
         "cascade_activation_steepnesses_count=4\n"
         "cascade_activation_steepnesses=2.5e-01 5.0e-01 7.5e-01 1.0e+00 \nlayer_sizes=";
    for (unsigned s : sizes) t << s + 1 << ' ';
    t << "\nscale_included=0\nneurons (num_inputs, activation_function, activation_steepness)=";
    connections << "\nconnections (connected_to_neuron, weight)=";
    std::size_t w = 0;
    unsigned first = 0;  // number of the first neuron of the layer before
    for (std::size_t l = 0; l < sizes.size(); ++l) {
        const unsigned inputs = l == 0 ? 0 : sizes[l - 1] + 1;
        for (unsigned n = 0; n < sizes[l]; ++n) {
            t << '(' << inputs << ", " << (l == 0 ? "0, 0.0" : "3, 0.5") << ") ";
            for (unsigned k = 0; k < inputs; ++k)
                connections << '(' << first + k << ", " << Num(weights.at(w++)) << ") ";
        }
        t << "(0, 0, 0.0) ";  // the layer's bias neuron
        if (l > 0) first += sizes[l - 1] + 1;
    }
    return t.str() + connections.str() + "\n";
}

// The 121 sums of 0..10 + 0..10 as training data in their own units: inputs a and b, output
// a + b (0..20).
inline std::string RawSumsText()
{
    std::string text = "121 2 1\n";
    for (int a = 0; a <= 10; ++a)
        for (int b = 0; b <= 10; ++b)
            text += std::to_string(a) + " " + std::to_string(b) + "\n" + std::to_string(a + b) + "\n";
    return text;
}

// The message of the exception of type E (or a kind of it) that action raises; a test failure
// and "" when it raises none, or one of another type.
template <typename E, typename Action>
std::string Raised(Action&& action)
{
    try {
        action();
    } catch (const E& e) {
        return e.what();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "another exception: " << e.what();
        return {};
    }
    ADD_FAILURE() << "no exception";
    return {};
}

// The C library's numeric locale for one test, put back when the test ends, also when one of
// its assertions fails. Available() tells, before anything runs, whether the locale exists.
class NumericLocale {
public:
    explicit NumericLocale(const char* name) : FPrevious(std::setlocale(LC_NUMERIC, nullptr))
    {
        if (!std::setlocale(LC_NUMERIC, name)) throw std::runtime_error(std::string("no locale ") + name);
    }
    ~NumericLocale() { std::setlocale(LC_NUMERIC, FPrevious.c_str()); }
    NumericLocale(const NumericLocale&) = delete;
    NumericLocale& operator=(const NumericLocale&) = delete;

    static bool Available(const char* name)
    {
        const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
        const bool available = std::setlocale(LC_NUMERIC, name) != nullptr;
        std::setlocale(LC_NUMERIC, previous.c_str());
        return available;
    }

private:
    std::string FPrevious;
};
// The locale with a decimal comma that test.sh makes.
inline constexpr const char* CommaLocale = "de_DE.UTF-8";

// text with its first occurrence of from replaced by to; from must be there.
inline std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    if (at == std::string::npos) throw std::logic_error("not in the file: " + from);
    return text.replace(at, from.size(), to);
}

// The bytes of a file, or "" when it cannot be read.
inline std::string Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// A temporary folder that holds the files of one test.
class Folder {
public:
    QString Path(const QString& name) const { return FDir.filePath(name); }
    QString Write(const QString& name, const std::string& text) const
    {
        const QString path = Path(name);
        std::ofstream(path.toStdString(), std::ios::binary) << text;
        return path;
    }

private:
    QTemporaryDir FDir;
};

} // namespace testfiles
