/*
 * Builds the tuning candidates, trains them in parallel and orders them by error. TuneCandidates
 * crosses algorithms with hidden functions; RunCandidates then gives each candidate its own copy
 * of the start network and fills its curve, training error and optional test error, and
 * SortCandidates ranks by those results.
 */
#include "Tuning.h"

#include "Arguments.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <thread>

namespace {

// The library's name of a code without its prefix, in lower case, as the options take it.
template <typename Enum>
std::string ShortName(const TChoice<Enum>& choice, Enum code)
{
    // Returns the first name for the code that lacks the "fann_" prefix, and "?" when there is
    // none.
    for (const auto& [name, value] : choice.codes)
        if (value == code && !name.starts_with("fann_")) return name;
    return "?";
}

} // namespace

std::vector<TTuneCandidate> TuneCandidates(const std::vector<TFann_train_enum>& algorithms,
                                           const std::vector<TFann_activationfunc_enum>& hidden)
{
    std::vector<TTuneCandidate> candidates;
    for (const TFann_train_enum algorithm : algorithms) {
        const std::string name = ShortName(TrainingAlgorithms(), algorithm);
        if (hidden.empty()) {
            // With no hidden functions given, each algorithm is one candidate that leaves the
            // start network's function unchanged.
            candidates.push_back({algorithm, std::nullopt, name, {}, 0.0f, std::nullopt, nullptr});
            continue;
        }
        for (const TFann_activationfunc_enum function : hidden)
            candidates.push_back(
                {algorithm, function, name + " " + ShortName(ActivationFunctions(), function), {}, 0.0f, std::nullopt, nullptr});
    }
    return candidates;
}

void RunCandidates(std::vector<TTuneCandidate>& candidates, const TBroxFann& start, const QString& data,
                   const std::optional<QString>& test, const TTuneSetup& setup)
{
    // Copies are made here, one after another, before any thread starts; the threads then touch
    // nothing but their own candidates.
    for (TTuneCandidate& c : candidates) {
        // Copying and configuring happen serially, so a CheckTrainable failure throws before any
        // thread starts.
        c.net = start.Copy();
        c.net->SetTrainingAlgorithm(c.algorithm);
        if (c.hidden) c.net->SetActivationFunctionHidden(*c.hidden);
        c.net->CheckTrainable();
        c.curve.clear();
        c.testMse.reset();
    }
    std::vector<std::exception_ptr> failures(candidates.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        // The atomic counter hands out each index exactly once, so threads share no candidate.
        for (std::size_t i = next++; i < candidates.size(); i = next++) {
            TTuneCandidate& c = candidates[i];
            try {
                c.net->TrainEpochsOnFile(
                    data, setup.epochs,
                    [&c](std::uint32_t epochs, float mse) { c.curve.push_back({epochs, mse, std::nullopt}); },
                    setup.every, setup.seed);
                c.mse = c.net->GetMSE();
                if (test) c.testMse = c.net->TestOnFile(*test).MSE;
            } catch (...) {
                failures[i] = std::current_exception();
            }
        }
    };
    // The calling thread works too, so only threads - 1 extra threads are started; jobs of 0 still
    // gives one worker.
    const std::size_t threads = std::clamp<std::size_t>(setup.jobs, 1, candidates.size());
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    // Failures surface after every thread has joined, the first one in candidate order being
    // rethrown.
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
}

void SortCandidates(std::vector<TTuneCandidate>& candidates)
{
    const auto key = [](const TTuneCandidate& c) { return c.testMse ? *c.testMse : c.mse; };
    std::stable_sort(candidates.begin(), candidates.end(), [&](const TTuneCandidate& a, const TTuneCandidate& b) {
        const float x = key(a), y = key(b);
        // NaN errors sort last; two NaNs compare equal, so stable_sort keeps their plan order, as
        // it does for ties.
        if (std::isnan(x) || std::isnan(y)) return !std::isnan(x) && std::isnan(y);
        return x < y;
    });
}
