#pragma once
// The learning curve's file of train, train-file and cascade (--curve): CSV, or a chart as PNG or SVG,
// by the file's extension. It is added to the command's outputs before the training and
// written after it.

#include "CurvePoints.h"
#include "Task.h"
#include "OutputFiles.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

struct TCurveOptions {
    std::optional<std::string> file;
    int every = 0;  // epochs between points; 0 with FromEpochs: chosen by EveryFor
};

// --curve FILE and --curve-every N, N defaulting to defaultEvery; --curve alone when
// defaultEvery is 0 (a curve with a point for every step there is). A chart paints.
void AddCurveOptions(CLI::App& command, TCurveOptions& options, int defaultEvery);

// The points a curve has by default: its interval is chosen from the epochs.
inline constexpr std::uint32_t CurvePoints = 200;
// The same, with --curve-every N defaulting to an interval chosen from the epochs (EveryFor).
struct TCurveEveryFromEpochs {};
void AddCurveOptions(CLI::App& command, TCurveOptions& options, TCurveEveryFromEpochs);
// The interval given, or else max(1, epochs / CurvePoints): about CurvePoints points.
std::uint32_t EveryFor(const TCurveOptions& options, std::uint32_t epochs);

class TCurveFile {
public:
    TCurveFile(TOutputFiles& files, const TCurveOptions& options);
    // Whether a curve was asked for.
    explicit operator bool() const { return FIndex.has_value(); }
    // The points; task names the task whose checks they carry, if any; axis what x counts;
    // scaled: the network learns in scaled units, as its errors are.
    void Write(const std::vector<TCurvePoint>& points, const QString& title, const TTask* task = nullptr,
               TCurveAxis axis = TCurveAxis::Epochs, bool scaled = false);

private:
    TOutputFiles& FFiles;
    std::optional<TOutputFiles::TIndex> FIndex;
    std::string FTarget;
};
