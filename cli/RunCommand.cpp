// run: any network's outputs for inputs given on the command line or, line by line, on stdin.
// Numbers are read and written in the C format, whatever the locale, so that scripts behave
// the same everywhere.

#include "Arguments.h"
#include "Classes.h"
#include "DataNames.h"
#include "DisplayTexts.h"
#include "NumberTexts.h"
#include "Subcommands.h"
#include "Terminal.h"
#include "Translation.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <io.h>
#define read _read
#else
#include <poll.h>
#include <unistd.h>
#endif

namespace {

struct TRunOptions {
    std::string network;
    std::vector<std::string> inputs;  // read from stdin when none
    bool withClass = false;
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

    // Each line then ends with the class that the outputs answer (Classes.h), by its name.
    void ShowClasses(std::vector<std::string> names)
    {
        FClasses = std::move(names);
        if (FClasses.empty()) FClasses = DefaultClassNames(FNet.GetNumOutput());
        FThreshold = FNet.OutputMiddle();
    }

    // Adds the outputs for the input texts as one line to out; line numbers the line in
    // messages (0 for the command line).
    void Line(const std::vector<std::string_view>& texts, std::size_t line, std::string& out)
    {
        const auto where = [line] {
            return line == 0 ? QString() : Tr("RunCommand", "line %1: ").arg(QString::number(line));
        };
        const std::uint32_t needed = FNet.GetNumInput();
        if (texts.size() != needed)
            throw Exception(where() + Tr("RunCommand", "%1 inputs are needed, but there are %2")
                                          .arg(QString::number(needed), QString::number(texts.size())));
        for (std::size_t k = 0; k < texts.size(); ++k) {
            bool outOfRange = false;
            const std::optional<float> value = ParseCNumber(texts[k], &outOfRange);
            const QString shown = QString::fromStdString(Shown(texts[k]));
            if (outOfRange)
                throw EConvertError(where() + Tr("RunCommand", "'%1' is out of range for a 32-bit float").arg(shown));
            if (!value)
                throw EConvertError(where() + Tr("RunCommand", "'%1' is not a floating-point number").arg(shown));
            FInputs[k] = *value;
        }
        FNet.Run(FInputs, FOutputs);
        for (std::size_t k = 0; k < FOutputs.size(); ++k) {
            if (k > 0) out += ' ';
            AppendCNumber(out, FOutputs[k]);
        }
        if (!FClasses.empty()) {
            const std::optional<std::uint32_t> answer = AnswerClass(FOutputs, FThreshold);
            // No output is a number: no class, shown as the library shows such a value.
            out += ' ' + (answer ? DisplayName(FClasses[*answer]) : std::string("nan"));
        }
        out += '\n';
    }

private:
    TBroxFann& FNet;
    std::vector<float> FInputs, FOutputs;
    std::vector<std::string> FClasses;
    float FThreshold = 0;
};

// The blank-separated words of line, into words.
void Words(std::string_view line, std::vector<std::string_view>& words)
{
    words.clear();
    constexpr std::string_view blanks = " \t\r\v\f";
    for (std::size_t start = line.find_first_not_of(blanks); start != std::string_view::npos;
         start = line.find_first_not_of(blanks, start)) {
        const std::size_t end = std::min(line.find_first_of(blanks, start), line.size());
        words.push_back(line.substr(start, end - start));
        start = end;
    }
}

// Standard output for many short answers: written in blocks, and whenever standard input has
// nothing more waiting, so that a co-process gets each answer as soon as it has asked.
class TAnswers {
public:
    std::string& Text() { return FText; }
    bool Full() const { return FText.size() >= Block; }
    void Flush()
    {
        if (FText.empty()) return;
        if (std::fwrite(FText.data(), 1, FText.size(), stdout) != FText.size() || std::fflush(stdout) != 0)
            throw Exception(StandardOutputFailed());
        FText.clear();
    }

private:
    static constexpr std::size_t Block = 1 << 16;
    std::string FText;
};

// Whether standard input can be read at once (data or its end) without waiting.
bool InputWaiting()
{
#ifdef _WIN32
    return false;
#else
    pollfd input{0, POLLIN, 0};
    return ::poll(&input, 1, 0) > 0;
#endif
}

// The longest line standard input may give: room for each input as long a number as the
// readers take, and blanks; an input with no line end (such as /dev/zero) is refused at it.
std::size_t LongestLine(const TBroxFann& net)
{
    constexpr std::size_t PerInput = 1024, Blanks = 1 << 20;
    return Blanks + PerInput * net.GetNumInput();
}

// Each line of standard input answered in turn, read in blocks past the C library's buffers.
void RunLines(TRunner& runner, std::size_t longest)
{
    TAnswers answers;
    std::vector<std::string_view> words;
    std::vector<char> buffer(1 << 16);
    std::size_t begin = 0, end = 0;  // the unanswered bytes in buffer
    std::size_t number = 0;
    const auto answer = [&](std::string_view line) {
        Words(line, words);
        runner.Line(words, ++number, answers.Text());
        if (answers.Full()) answers.Flush();
    };
    try {
        for (;;) {
            const char* data = buffer.data();
            while (const void* found = std::memchr(data + begin, '\n', end - begin)) {
                const auto lineEnd = static_cast<std::size_t>(static_cast<const char*>(found) - data);
                answer(std::string_view(data + begin, lineEnd - begin));
                begin = lineEnd + 1;
            }
            // Every whole line is answered: what comes next is up to the writer, who may be
            // waiting for these answers.
            if (!InputWaiting()) answers.Flush();
            std::memmove(buffer.data(), data + begin, end - begin);
            end -= begin;
            begin = 0;
            if (end > longest)
                throw Exception(Tr("RunCommand", "line %1: longer than %2 bytes, the most that a line of this "
                                                 "network's inputs may be")
                                    .arg(QString::number(number + 1), QString::number(longest)));
            if (end == buffer.size()) buffer.resize(std::min(buffer.size() * 2, longest + 1));
            const auto got = ::read(0, buffer.data() + end, static_cast<unsigned>(buffer.size() - end));
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) throw Exception(Tr("RunCommand", "cannot read standard input"));
            if (got == 0) break;
            end += static_cast<std::size_t>(got);
        }
        // A last line without its line end.
        if (end > begin) answer(std::string_view(buffer.data() + begin, end - begin));
    } catch (...) {
        // The answers before a refused line are still written.
        answers.Flush();
        throw;
    }
    answers.Flush();
}

void Run(const TRunOptions& options)
{
    if (options.network == "-" && options.inputs.empty())
        throw CLI::ValidationError(
            "NET", TrS("RunCommand", "cannot be - (standard input) when the inputs come from there"));
    const auto net = LoadNetwork(options.network);
    TRunner runner(*net);
    if (options.withClass) {
        const std::optional<TDataNames> names =
            ReadNamesBeside(options.network, net->GetNumInput(), net->GetNumOutput());
        std::vector<std::string> classes;
        if (names && names->classes) {
            classes = names->outputs;
        } else {
            // Named by the outputs' numbers, as export's C code and a person's program count them.
            for (std::uint32_t k = 0; k < net->GetNumOutput() && net->GetNumOutput() > 1; ++k)
                classes.push_back(std::to_string(k));
            Warn(Tr("RunCommand", "no class names beside the network (%1 is missing or names no classes): each class is "
                                  "its output's number, counted from 0; with one output, 1 from the middle of its "
                                  "range on, else 0")
                     .arg(QString::fromStdString(DisplayName(NamesArgument(options.network))))
                     .toStdString());
        }
        runner.ShowClasses(classes);
    }
    if (!options.inputs.empty()) {
        const std::vector<std::string_view> texts(options.inputs.begin(), options.inputs.end());
        std::string out;
        runner.Line(texts, 0, out);
        Print(out);
        return;
    }
    RunLines(runner, LongestLine(*net));
}

} // namespace

void AddRunCommand(CLI::App& app)
{
    auto options = std::make_shared<TRunOptions>();
    CLI::App* command = app.add_subcommand(
        "run", TrS("RunCommand", "Run a network: inputs on the command line give one line of outputs; without them, "
                                 "each line of standard input does"));
    AddNetworkArgument(*command, options->network,
                       TrS("RunCommand", "Network file (- for standard input, with inputs X)"));
    command->add_option("X", options->inputs, TrS("RunCommand", "Input values (C format: 0.5, -1e-3)"));
    command->add_flag("--class", options->withClass,
                      TrS("RunCommand", "End each line with the class that the outputs answer: the largest output's "
                                        "(the first of equal ones), for one output 1 from the middle of its range "
                                        "on, else 0; named by NET.names where it names classes, else numbered from 0 "
                                        "as the outputs are"));
    command->callback([options] { Run(*options); });
}
