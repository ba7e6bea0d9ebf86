#pragma once
// One control for every long job of the workbench: file training and growing (FileTraining.h),
// the tune search (Tuning.h), the import of a table (CsvImport.h) and the evaluation of a network
// on data (Evaluation.h). The front-end makes one, with its hook for reports and a stop token,
// and hands it to the job:
//
//   front-end: TJobControl{hook, stopSource.get_token()}
//     -> job: after each step (an epoch's report, a neuron added, a run's curve point or its end,
//        a block of rows read, a block of samples measured) Report(...) hands a TJobReport to
//        the hook and answers whether to go on
//     -> on a stop: the job ends at that report, keeps what had finished, leaves nothing
//        half-made and says so in its result (`stopped`)
//
// The hook is called from the job's own threads: a search's workers may call it at the same
// time, so a hook that shares state locks it itself. The workbench never holds a lock of its own
// while it calls the hook, so a hook may block (a window handing the report to its event loop)
// without stalling other workers. What the hook raises ends the job and is raised again by it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <utility>

struct TJobReport {
    enum class TKind {
        Step,      // a training's report: epochs trained, or hidden neurons added
        RunEnded,  // a search's run has ended (trained, stopped or failed)
        Rows,      // an import: rows read
        Samples,   // an evaluation: samples measured
    };
    TKind kind = TKind::Step;
    std::uint64_t step = 0;               // epochs, neurons, rows or samples so far
    std::optional<std::uint64_t> total;   // what step runs to, where it is known
    std::optional<float> mse;             // a training's error at this step
    std::optional<float> validationMse;   // and on the validation set, where there is one
    std::optional<std::size_t> run;       // a search's run: its index among the runs given
    std::size_t runsEnded = 0;            // RunEnded: how many runs have ended, this one too
};

class TJobControl {
public:
    using THook = std::function<void(const TJobReport&)>;

    TJobControl() = default;
    explicit TJobControl(THook hook, std::stop_token stop = {}) : FHook(std::move(hook)), FStop(std::move(stop)) {}

    // Hands report to the hook; true while the job is to go on.
    bool Report(const TJobReport& report) const
    {
        if (FHook) FHook(report);
        return !StopRequested();
    }
    bool StopRequested() const { return FStop.stop_requested(); }
    const std::stop_token& StopToken() const { return FStop; }

private:
    THook FHook;
    std::stop_token FStop;
};
