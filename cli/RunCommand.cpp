// run: any network's outputs for inputs given on the command line or, line by line, on stdin.
// Numbers are read and written in the C format, whatever the locale, so that scripts behave
// the same everywhere.

#include "Arguments.h"
#include "NumberTexts.h"
#include "Subcommands.h"
#include "Terminal.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <string_view>
#include <vector>

namespace {

struct TRunOptions {
    std::string network;
    std::vector<std::string> inputs;  // read from stdin when none
};

// A token as a message shows it: a long one cut short.
std::string Shown(std::string_view token)
{
    constexpr std::size_t Longest = 40;
    if (token.size() <= Longest) return std::string(token);
    std::size_t cut = Longest;
    while (cut > 0 && (static_cast<unsigned char>(token[cut]) & 0xC0) == 0x80) --cut;  // not inside a UTF-8 character
    return std::string(token.substr(0, cut)) + "…";
}

// Runs one network on input texts, with sequences of the network's own sizes kept between runs.
class TRunner {
public:
    explicit TRunner(TBroxFann& net)
        // The wrapper runs a network with no inputs on one input value that it never reads.
        : FNet(net), FInputs(std::max<std::uint32_t>(net.GetNumInput(), 1)), FOutputs(net.GetNumOutput())
    {
    }

    // The outputs as one line; where names the line in messages ("" for the command line).
    std::string Line(const std::vector<std::string_view>& texts, const std::string& where)
    {
        const std::uint32_t needed = FNet.GetNumInput();
        if (texts.size() != needed)
            throw Exception(where + "入力は " + std::to_string(needed) + " 個必要ですが " +
                            std::to_string(texts.size()) + " 個あります");
        for (std::size_t k = 0; k < texts.size(); ++k) {
            bool outOfRange = false;
            const std::optional<float> value = ParseCNumber(texts[k], &outOfRange);
            if (outOfRange)
                throw EConvertError(where + "'" + Shown(texts[k]) + "' は 32 ビット浮動小数点数の範囲外です");
            if (!value) throw EConvertError(where + "'" + Shown(texts[k]) + "' は浮動小数点数ではありません");
            FInputs[k] = *value;
        }
        FNet.Run(FInputs, FOutputs);
        std::string line;
        for (const float output : FOutputs) line += (line.empty() ? "" : " ") + CNumber(output);
        return line;
    }

private:
    TBroxFann& FNet;
    std::vector<float> FInputs, FOutputs;
};

std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    constexpr std::string_view blanks = " \t\r\v\f";
    for (std::size_t start = line.find_first_not_of(blanks); start != std::string_view::npos;
         start = line.find_first_not_of(blanks, start)) {
        const std::size_t end = std::min(line.find_first_of(blanks, start), line.size());
        words.push_back(line.substr(start, end - start));
        start = end;
    }
    return words;
}

void Run(const TRunOptions& options)
{
    if (options.network == "-" && options.inputs.empty())
        throw CLI::ValidationError("NET", "cannot be - (standard input) when the inputs come from there");
    const auto net = LoadNetwork(options.network);
    TRunner runner(*net);
    if (!options.inputs.empty()) {
        const std::vector<std::string_view> texts(options.inputs.begin(), options.inputs.end());
        Print(runner.Line(texts, "") + "\n");
        return;
    }
    std::string line;
    for (std::size_t number = 1; std::getline(std::cin, line); ++number)
        Print(runner.Line(Words(line), std::to_string(number) + " 行目: ") + "\n");
}

} // namespace

void AddRunCommand(CLI::App& app)
{
    auto options = std::make_shared<TRunOptions>();
    CLI::App* command = app.add_subcommand(
        "run", "Run a network: inputs on the command line give one line of outputs; without them, each line of "
               "standard input does");
    AddNetworkArgument(*command, options->network, "Network file (- for standard input, with inputs X)");
    command->add_option("X", options->inputs, "Input values (C format: 0.5, -1e-3)");
    command->callback([options] { Run(*options); });
}
