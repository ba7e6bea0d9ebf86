#pragma once
// What tovrim-cli's subcommands share: file names and texts, networks from files, the diagram,
// progress on the terminal, and the library's names for its codes.

#include "BroxFann.h"

#include <QString>

#include <map>
#include <memory>
#include <string>

class QImage;

// A file name from the command line, as the file system spells it.
QString PathArgument(const std::string& argument);
// A text from the command line (UTF-8).
QString TextArgument(const std::string& argument);
std::string Utf8(const QString& text);

std::unique_ptr<TBroxFann> LoadNetwork(const QString& path);

// The diagram exactly as the window draws it.
QImage Diagram(const TBroxFann& network);
void SavePng(const QImage& image, const QString& path);

// Progress goes to standard error, and only when that is a terminal.
bool ProgressWanted();
// Reports progress on one terminal line, overwritten by the next report.
void Progress(const std::string& line);
void EndProgress();

// Names for the library's codes on the command line: "rprop" or "FANN_TRAIN_RPROP", in any case.
const std::map<std::string, TFann_train_enum>& TrainingAlgorithmNames();
const std::map<std::string, TFann_activationfunc_enum>& ActivationFunctionNames();
// The library's own name for a training algorithm code; "?" for an unknown one.
std::string TrainingAlgorithmName(std::uint32_t code);
