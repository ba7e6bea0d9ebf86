/*
 * Gathers the helpers the subcommands share: turning command-line strings into Qt strings and
 * paths, loading a network, saving text and PNG files or raising Exception on failure, and
 * printing results. Progress reports on standard error share two file-scope values, the quiet
 * switch and the widest line drawn so far, so a run of Progress calls should end with EndProgress
 * before other text goes to that line. The choice tables are built once, on first use, and
 * returned by reference, which ChoiceOf's validators rely on because they keep only that
 * reference.
 */
#include "CliSupport.h"

#include "OutputFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#ifdef _WIN32
#include <io.h>
// The Windows C runtime spells these with a leading underscore; the macros let ProgressWanted use
// the POSIX names on every platform.
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

QString TextArgument(const std::string& argument)
{
    return QString::fromStdString(argument);
}

QString FileArgument(const std::string& argument)
{
    return QFile::decodeName(QByteArray::fromStdString(argument));
}

std::string Utf8(const QString& text)
{
    return text.toStdString();
}

QString TitleName(const std::string& argument)
{
    return QFileInfo(FileArgument(argument)).fileName();
}

void WriteText(const QString& path, const std::string& text)
{
    // The path is built from UTF-16, so a name outside the narrow local encoding still opens. If
    // opening fails, the stream is already failed and the flush check below raises too.
    std::ofstream file(std::filesystem::path(path.toStdU16String()), std::ios::binary);
    file << text;
    if (!file.flush()) throw Exception("書き込めません: " + Utf8(path));
}

std::unique_ptr<TBroxFann> LoadNetwork(const std::string& argument)
{
    // The input file object lives until this function returns, so it still exists while the
    // network reads from its Path().
    const TInputFile file(argument);
    return std::make_unique<TBroxFann>(file.Path());
}

QImage Diagram(const TBroxFann& network)
{
    QImage bitmap;
    network.CreateNeuronBmp(bitmap);
    return bitmap;
}

void SavePng(const QImage& image, const QString& path)
{
    if (!image.save(path, "PNG")) throw Exception("画像を書き込めません: " + Utf8(path));
}

void Print(const std::string& text)
{
    std::cout << text << std::flush;
    if (!std::cout) throw Exception("標準出力に書き込めません");
}

namespace {
bool quiet = false;
std::size_t progressWidth = 0;  // of the line on the terminal now
} // namespace

void SetQuiet(bool on)
{
    quiet = on;
}

bool ProgressWanted()
{
    return !quiet && isatty(fileno(stderr));
}

void Progress(const std::string& line)
{
    // Only a carriage return: no terminal escape sequence, which a dumb terminal would show.
    std::fprintf(stderr, "\r%s", line.c_str());
    // Pads over what a longer earlier report left on the line: after a 19-character report, a
    // 4-character one gets 15 spaces.
    if (line.size() < progressWidth) std::fprintf(stderr, "%*s", static_cast<int>(progressWidth - line.size()), "");
    progressWidth = std::max(progressWidth, line.size());
    std::fflush(stderr);
}

void EndProgress()
{
    // Blanks the widest line reported and returns the cursor to its start, so later output begins
    // on a clean line; the width resets for the next run of reports.
    std::fprintf(stderr, "\r%*s\r", static_cast<int>(progressWidth), "");
    std::fflush(stderr);
    progressWidth = 0;
}

CLI::Validator AtLeast(long long least)
{
    const std::string bound = std::to_string(least) + " or more";
    return CLI::Validator(
        [least, bound](std::string& value) -> std::string {
            // Signs, spaces, trailing text (end must reach the string's end) and out-of-range
            // numbers are all rejected: with least 1, "0", "+3" and "2x" each give "must be 1 or
            // more".
            long long number = least - 1;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
            if (error != std::errc() || end != value.data() + value.size() || number < least)
                return "must be " + bound;
            return {};
        },
        bound);
}

const CLI::Validator& NotStandardOutput()
{
    static const CLI::Validator validator(
        [](std::string& value) -> std::string {
            return value == "-" ? "cannot be - (standard output), which carries the results here" : "";
        },
        "");
    return validator;
}

namespace {

template <typename Enum, std::size_t Count>
TChoice<Enum> Choice(const char* const (&names)[Count], const std::string& prefix)
{
    TChoice<Enum> choice;
    for (std::size_t code = 0; code < Count; ++code) {
        std::string full = names[code];
        for (char& c : full) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::string shortName = full.substr(prefix.size());
        // Both spellings map to the array index cast to Enum, so the names array must be in the
        // enum's order. For example, "FANN_TRAIN_RPROP" becomes "fann_train_rprop" and, with the
        // prefix's length dropped, "rprop".
        choice.codes[full] = choice.codes[shortName] = static_cast<Enum>(code);
        choice.shortNames += (code ? "|" : "") + shortName;
    }
    return choice;
}

} // namespace

const TChoice<TFann_train_enum>& TrainingAlgorithms()
{
    static const auto choice = Choice<TFann_train_enum>(FANN_TRAIN_NAMES, "fann_train_");
    return choice;
}

const TChoice<TFann_activationfunc_enum>& ActivationFunctions()
{
    static const auto choice = Choice<TFann_activationfunc_enum>(FANN_ACTIVATIONFUNC_NAMES, "fann_");
    return choice;
}

std::string TrainingAlgorithmName(std::uint32_t code)
{
    return code < std::size(FANN_TRAIN_NAMES) ? FANN_TRAIN_NAMES[code] : "?";
}
