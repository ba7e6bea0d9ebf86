#include "Tuning.h"

#include "Names.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

std::vector<TTuneCandidate> TuneCandidates(const std::vector<TFann_train_enum>& algorithms,
                                           const std::vector<TFann_activationfunc_enum>& hidden)
{
    std::vector<TTuneCandidate> candidates;
    for (const TFann_train_enum algorithm : algorithms) {
        const std::string name = ShortName(algorithm);
        if (hidden.empty()) {
            candidates.push_back({algorithm, std::nullopt, name, {}, 0.0f, std::nullopt, std::nullopt, 0, nullptr});
            continue;
        }
        for (const TFann_activationfunc_enum function : hidden)
            candidates.push_back({algorithm, function, name + " " + ShortName(function), {}, 0.0f, std::nullopt,
                                  std::nullopt, 0, nullptr});
    }
    return candidates;
}

void RunCandidates(std::vector<TTuneCandidate>& candidates, const TBroxFann& start, const TTrainingDataFile& data,
                   const TTrainingDataFile* test, const TTuneSetup& setup)
{
    // Copies are made here, one after another, before any thread starts; the threads then touch
    // nothing but their own candidates.
    for (TTuneCandidate& c : candidates) {
        c.net = start.Copy();
        c.net->SetTrainingAlgorithm(c.algorithm);
        if (c.hidden) c.net->SetActivationFunctionHidden(*c.hidden);
        c.net->CheckTrainable();
        if (setup.validation.data) c.net->CheckData(*setup.validation.data);
        c.curve.clear();
        c.testMse.reset();
        c.best.reset();
    }
    // Exactly the epochs asked, unless the validation stops a candidate: no desired error ends
    // the training early.
    TFileTraining training;
    training.desiredError = 0.0f;
    training.keepPoints = true;
    training.validation = setup.validation;
    training.validation.keepBest = true;
    training.maxEpochs = setup.epochs;
    training.every = setup.every;
    training.seed = setup.seed;
    std::vector<std::exception_ptr> failures(candidates.size());
    const auto train = [&](std::size_t i) {
        TTuneCandidate& c = candidates[i];
        try {
            TFileTrainingResult result = TrainFromFile(*c.net, data, training);
            c.curve = std::move(result.curve);
            c.mse = result.mse;
            c.epochs = result.steps;
            c.best = std::move(result.best);
            // The network of the best report, which is what the candidate offers.
            if (c.best && c.best->net) c.net = c.best->net;
            if (test) c.testMse = c.net->TestOnData(*test).MSE;
        } catch (...) {
            failures[i] = std::current_exception();
        }
    };
    // The candidates whose training holds the process-wide lock run one after another anyway, so
    // they start first and a thread takes one only while no other thread runs one: the rest keep
    // the other threads busy meanwhile instead of waiting on the lock at the end.
    std::deque<std::size_t> drawing, others;
    for (std::size_t i = 0; i < candidates.size(); ++i)
        (TBroxFann::DrawsWhileTraining(candidates[i].algorithm) ? drawing : others).push_back(i);
    std::mutex queue;
    bool drawingTaken = false;
    std::size_t ended = 0;
    const auto work = [&] {
        for (;;) {
            std::size_t i = 0;
            bool draws = false;
            {
                const std::lock_guard<std::mutex> taking(queue);
                if (!drawing.empty() && (!drawingTaken || others.empty())) {
                    i = drawing.front();
                    drawing.pop_front();
                    draws = drawingTaken = true;
                } else if (!others.empty()) {
                    i = others.front();
                    others.pop_front();
                } else {
                    return;
                }
            }
            train(i);
            const std::lock_guard<std::mutex> taking(queue);
            if (draws) drawingTaken = false;
            ++ended;
            try {
                if (setup.ended) setup.ended(candidates[i], ended);
            } catch (...) {
                if (!failures[i]) failures[i] = std::current_exception();
            }
        }
    };
    const std::size_t threads = std::clamp<std::size_t>(setup.jobs, 1, candidates.size());
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
}

void SortCandidates(std::vector<TTuneCandidate>& candidates)
{
    const auto key = [](const TTuneCandidate& c) {
        return c.best ? c.best->validationMse : c.testMse ? *c.testMse : c.mse;
    };
    std::stable_sort(candidates.begin(), candidates.end(), [&](const TTuneCandidate& a, const TTuneCandidate& b) {
        const float x = key(a), y = key(b);
        if (std::isnan(x) || std::isnan(y)) return !std::isnan(x) && std::isnan(y);
        return x < y;
    });
}
