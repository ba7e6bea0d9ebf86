#pragma once
// An evaluation (the workbench's TEvaluation, Evaluation.h) as tovrim-cli's test shows it: the
// fixed-point figures, the samples, the error and bit fails (in scaled units for a scaled
// network), the largest error per output (in the data's units), and the class report.

#include "Evaluation.h"

#include <QJsonObject>

#include <string>

// Lines for the terminal, texts in the user's language.
std::string EvaluationText(const TEvaluation& evaluation);
// The same as JSON: {"samples", "mse", "bit_fail", "bit_fail_limit", "max_error": [...], "units":
// {"mse", "bit_fail", "max_error"}: "scaled" | "raw"}, with "decimal_point" and
// "inputs_out_of_range" for the fixed-point version and "classification" (ClassReportJson).
QJsonObject EvaluationJson(const TEvaluation& evaluation);
