#pragma once
// tovrim-cli's pictures, behind one interface that every command is compiled against once.
// Pictures need Qt Gui, Widgets and Charts, which would cost every command that draws nothing
// most of its start; so the interface has two implementations, chosen when a program is linked:
//
//   tovrim-cli           HandOver.cpp: a command that paints is handed over, before it does
//                        any work, to tovrim-cli-pictures, which the process becomes (exec) with
//                        the same arguments, so that its streams, exit code and signals are the
//                        command's. The program is looked for beside tovrim-cli (the build
//                        folder), then in the folder that installation puts it in
//                        (libexec/tovrim, relative to tovrim-cli's own folder).
//   tovrim-cli-pictures  Writers.cpp: the pictures painted (charts/, the network's diagram),
//                        with the Qt application that they need, made on the first picture.
//
// A hand-over tells tovrim-cli-pictures the version of the tovrim-cli that handed over (in the
// environment variable TOVRIM_CLI_HANDOVER): it refuses any other, so that a program of one
// version never finishes the command of another. Started directly, it takes no caller.
//
// Whether a command paints is decided once, from the options that it was given, after the
// command line is read and before the command runs (PictureOptions.h).

#include "CurvePoints.h"

#include <QString>

#include <optional>
#include <span>
#include <string>
#include <vector>

class TBroxFann;
class TTask;
struct TClassReport;

// main makes one before the command line is read and keeps it to the end of the run: it holds
// the arguments for a hand-over (tovrim-cli), or the Qt application that painting starts
// (tovrim-cli-pictures).
class TPainting {
public:
    TPainting(int argc, char** argv);
    ~TPainting();
    TPainting(const TPainting&) = delete;
    TPainting& operator=(const TPainting&) = delete;

    // Raises Exception when this run must not go on: tovrim-cli-pictures started by a hand-over
    // of a tovrim-cli of another version.
    void CheckCaller() const;
};

// Called once before the command's work when it paints: tovrim-cli becomes tovrim-cli-pictures
// (this returns only by raising, when that cannot be started); tovrim-cli-pictures goes on.
void PicturesNeeded();

// The writers of the pictures, each into path (an output's temporary file, as TOutputFiles
// gives it); target is the file as the command line named it, whose extension (.png, .svg)
// picks the format. Only tovrim-cli-pictures paints: reached in tovrim-cli, they raise.
//
// The network's diagram, as the window draws it (PNG); one wide enough with a legend below.
void WriteDiagram(const QString& path, const std::string& target, const TBroxFann& net);
// A learning curve: with the task whose checks the points carry, also its error and right
// answers; axis tells what x counts; scaled: the network learns in scaled units.
void WriteCurveChart(const QString& path, const std::string& target, const std::vector<TCurvePoint>& points,
                     const QString& title, const TTask* task, TCurveAxis axis, bool scaled);
// Several learning curves over one pair of axes, each family named once in the legend; the star
// marks one of them.
void WriteCurvesChart(const QString& path, const std::string& target, const std::vector<TNamedCurve>& curves,
                      const QString& title, const std::optional<TCurveStar>& star);
// The map of a network's answers, given by its outputs for the task's samples.
void WriteAnswerMap(const QString& path, const std::string& target, const TTask& task, std::span<const float> outputs,
                    const QString& title);
// A classification report's confusion matrix, its classes named.
void WriteConfusionMatrix(const QString& path, const std::string& target, const TClassReport& report,
                          const QString& title);
