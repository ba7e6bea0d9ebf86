#pragma once
// An evaluation (the workbench's TEvaluation, Evaluation.h) as tovrim-cli's test shows it: the
// fixed-point figures, the samples, the error and bit fails (in scaled units for a scaled
// network), the largest error per output (in the data's units), and the class report.

#include "Evaluation.h"

#include <QJsonObject>

#include <cstddef>
#include <string>

// Lines for the terminal, texts in the user's language.
std::string EvaluationText(const TEvaluation& evaluation);
// The same as JSON: {"samples", "mse", "bit_fail", "bit_fail_limit", "max_error": [...], "units":
// {"mse", "bit_fail", "max_error"}: "scaled" | "raw"}, with "decimal_point" and
// "inputs_out_of_range" for the fixed-point version, "classification" (ClassReportJson), or
// "regression": {"mse", "mae", "r2" (null where undefined): [...], "mse_overall", "mae_overall",
// "units": "raw"}.
QJsonObject EvaluationJson(const TEvaluation& evaluation);
// The kept predictions as CSV: a header (desired, answered; with several outputs desired_0 ...
// answered_0 ..., counted from 0 as the outputs are), then a row per sample, in the data's units.
std::string PredictionsCsv(const TEvaluation& evaluation, std::size_t outputs);
