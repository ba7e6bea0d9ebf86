#pragma once
// What tovrim-cli's subcommands share: command-line arguments, networks from files, the
// diagram, results on standard output, progress on the terminal, the library's names.

#include "BroxFann.h"

#include <CLI/CLI.hpp>

#include <QString>

#include <map>
#include <memory>
#include <string>

class QImage;

// A text from the command line (UTF-8).
QString TextArgument(const std::string& argument);
// A file name from the command line, as the file system spells it.
QString FileArgument(const std::string& argument);
std::string Utf8(const QString& text);

// A file named on the command line as a picture's title names it: without its folder.
QString TitleName(const std::string& argument);

// The network in a file named on the command line ("-": standard input).
std::unique_ptr<TBroxFann> LoadNetwork(const std::string& argument);

// Writes text to the file path, whole; a failed write raises.
void WriteText(const QString& path, const std::string& text);

// The diagram exactly as the window draws it.
QImage Diagram(const TBroxFann& network);
void SavePng(const QImage& image, const QString& path);

// Writes results to standard output at once; a failed write raises.
void Print(const std::string& text);

// Progress goes to standard error, only when that is a terminal and --quiet was not given.
void SetQuiet(bool quiet);
bool ProgressWanted();
// Reports progress on one terminal line, overwritten by the next report.
void Progress(const std::string& line);
void EndProgress();

// Validators: a whole number of least or more; an output file name other than "-" where
// standard output already carries the results.
CLI::Validator AtLeast(long long least);
const CLI::Validator& NotStandardOutput();

// A choice among the library's names for its codes: "rprop" or "FANN_TRAIN_RPROP", in any case.
template <typename Enum>
struct TChoice {
    std::map<std::string, Enum> codes;  // by lower-case name, short and full
    std::string shortNames;             // for the help: "incremental|batch|..."
};
const TChoice<TFann_train_enum>& TrainingAlgorithms();
const TChoice<TFann_activationfunc_enum>& ActivationFunctions();
// Turns an option's text into the code of its name; the help lists the short names.
template <typename Enum>
CLI::Validator ChoiceOf(const TChoice<Enum>& choice)
{
    return CLI::Validator(
        [&choice](std::string& value) -> std::string {
            std::string lower;
            for (char c : value) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            const auto it = choice.codes.find(lower);
            if (it == choice.codes.end()) return "'" + value + "' is not one of " + choice.shortNames;
            value = std::to_string(static_cast<int>(it->second));
            return {};
        },
        choice.shortNames);
}
// The library's own name for a training algorithm code; "?" for an unknown one.
std::string TrainingAlgorithmName(std::uint32_t code);
