#pragma once
// A class report (the workbench's TClassReport, Classes.h) as tovrim-cli shows it: text for the
// terminal, with columns aligned, and JSON.

#include "Classes.h"

#include <QJsonObject>

#include <string>

// The report for the terminal: accuracy, a table of the classes' scores, the confusion matrix,
// names shown as DisplayName shows them, columns aligned, numbers as the shortest text that
// reads back as the same float; texts in the user's language.
std::string ClassReportText(const TClassReport& report);
// The same as JSON: {"samples", "right", "accuracy", "decision": "largest" | "threshold",
// "threshold" (for one output), "classes": [{"name", "precision", "recall", "f1", "samples",
// "unanswered"}], "confusion": [[...] per desired class]}, an undefined score null.
QJsonObject ClassReportJson(const TClassReport& report);
