/*
 * Builds the plan of tuning runs, gives cross-validation runs their fold data, picks a shard's
 * runs, trains candidates on a pool of threads, and ranks and summarises the results. TunePlan
 * numbers each run's set-up, layout, seed and fold in canonical order, and GiveFolds attaches the
 * shared fold data. RunCandidates copies every start network on the calling thread, then has
 * workers pull run indices from two queues under one mutex; a failure requests a shared stop and
 * is rethrown once all threads have joined. SummariseSetups and SortCandidates both order runs by
 * RankingError, with Before putting NaN last.
 */
#include "Tuning.h"

#include "Names.h"
#include "Split.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <deque>
#include <exception>
#include <mutex>
#include <stop_token>
#include <thread>

std::vector<TTuneCandidate> TuneCandidates(const std::vector<TFann_train_enum>& algorithms,
                                           const std::vector<TFann_activationfunc_enum>& hidden)
{
    // One unnamed layout with hidden layers, seed 1, one seed and no folds, so the names carry no
    // layout prefix and no run has a fold.
    return TunePlan({TTuneLayout{}}, algorithms, hidden, 1, 1);
}

std::vector<TTuneCandidate> TunePlan(const std::vector<TTuneLayout>& layouts,
                                     const std::vector<TFann_train_enum>& algorithms,
                                     const std::vector<TFann_activationfunc_enum>& hidden, unsigned seed,
                                     unsigned seeds, std::uint32_t folds)
{
    std::vector<TTuneCandidate> runs;
    // setup counts calls of add, so each algorithm (and hidden function) of each layout gets its
    // own index; layoutIndex counts layouts only.
    std::size_t setup = 0, layoutIndex = 0;
    const auto add = [&](const std::string& layout, TFann_train_enum algorithm,
                         std::optional<TFann_activationfunc_enum> function) {
        std::string name;
        // The layout's name and a space lead the name only when there are several layouts to tell
        // apart.
        if (layouts.size() > 1) name.append(layout).append(1, ' ');
        name += ShortName(algorithm);
        if (function) name.append(1, ' ').append(ShortName(*function));
        for (unsigned k = 0; k < seeds; ++k)
            for (std::uint32_t fold = 0; fold < std::max<std::uint32_t>(folds, 1); ++fold) {
                TTuneCandidate run;
                run.algorithm = algorithm;
                run.hidden = function;
                run.name = name;
                run.setup = setup;
                run.layout = layoutIndex;
                run.seed = seed + k;
                if (folds > 1) run.fold = fold;
                runs.push_back(std::move(run));
            }
        ++setup;
    };
    for (const TTuneLayout& layout : layouts) {
        for (const TFann_train_enum algorithm : algorithms) {
            // Without hidden functions to vary, or for a layout without hidden layers, one set-up
            // per algorithm keeps the start's own functions.
            if (hidden.empty() || !layout.hidden) add(layout.name, algorithm, std::nullopt);
            else
                for (const TFann_activationfunc_enum function : hidden) add(layout.name, algorithm, function);
        }
        ++layoutIndex;
    }
    return runs;
}

void GiveFolds(std::vector<TTuneCandidate>& runs, const TTrainingDataFile& data, std::uint32_t folds,
               std::uint64_t seed)
{
    const TSplit split = SplitIntoFolds(data, folds, seed);
    // Indexed by fold; at(f) throws std::out_of_range for a fold not below folds. Each fold's two
    // sets are built on its first run and then shared by all its runs.
    std::vector<std::shared_ptr<const TTrainingDataFile>> training(folds), heldOut(folds);
    for (TTuneCandidate& run : runs) {
        if (!run.fold) continue;
        const std::uint32_t f = *run.fold;
        if (!training.at(f)) {
            training[f] = std::make_shared<const TTrainingDataFile>(TrainingFolds(data, split, f));
            heldOut[f] = std::make_shared<const TTrainingDataFile>(HeldOutFold(data, split, f));
        }
        run.training = training[f];
        run.heldOut = heldOut[f];
    }
}

std::vector<std::size_t> ShardRuns(std::size_t runs, unsigned shard, unsigned count)
{
    std::vector<std::size_t> indices;
    // shard counts from 1: shard 2 of 3 over 8 runs takes indices 1, 4 and 7.
    for (std::size_t i = shard - 1; i < runs; i += count) indices.push_back(i);
    return indices;
}

float RankingError(const TTuneCandidate& run)
{
    // Best validation error first, then the error on the test file, then the last epoch's training
    // error.
    return run.best ? run.best->validationMse : run.testMse ? *run.testMse : run.mse;
}

TSpread SpreadOf(const std::vector<double>& values)
{
    TSpread spread;
    if (values.empty()) return spread;
    double sum = 0.0;
    for (const double v : values) sum += v;
    spread.mean = sum / static_cast<double>(values.size());
    // A single value keeps deviation 0. For {1, 3}: mean 2, squares 2, deviation sqrt(2/1) ≈
    // 1.414.
    if (values.size() < 2) return spread;
    double squares = 0.0;
    for (const double v : values) squares += (v - spread.mean) * (v - spread.mean);
    spread.deviation = std::sqrt(squares / static_cast<double>(values.size() - 1));
    return spread;
}

namespace {

// NaN last, else ascending.
bool Before(double x, double y)
{
    // A NaN never comes before anything, and two NaNs compare equal, so the stable sorts keep
    // their order.
    if (std::isnan(x) || std::isnan(y)) return !std::isnan(x) && std::isnan(y);
    return x < y;
}

} // namespace

std::vector<TTuneSetupSummary> SummariseSetups(const std::vector<TTuneCandidate>& runs)
{
    std::vector<TTuneSetupSummary> setups;
    // Set-up indices may have gaps, as in a shard's runs; SIZE_MAX marks one not seen yet, and
    // set-ups appear in the order of their first run.
    std::vector<std::size_t> at;  // setup index -> position in setups
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const std::size_t s = runs[i].setup;
        if (s >= at.size()) at.resize(s + 1, SIZE_MAX);
        if (at[s] == SIZE_MAX) {
            at[s] = setups.size();
            setups.push_back({runs[i].name, {}, {}, std::nullopt, std::nullopt, {}});
        }
        setups[at[s]].runs.push_back(i);
    }
    for (TTuneSetupSummary& setup : setups) {
        std::stable_sort(setup.runs.begin(), setup.runs.end(), [&](std::size_t a, std::size_t b) {
            return Before(RankingError(runs[a]), RankingError(runs[b]));
        });
        std::vector<double> mse, validation, test, ranking;
        for (const std::size_t i : setup.runs) {
            const TTuneCandidate& run = runs[i];
            mse.push_back(run.mse);
            if (run.best) validation.push_back(run.best->validationMse);
            if (run.testMse) test.push_back(*run.testMse);
            ranking.push_back(RankingError(run));
        }
        setup.mse = SpreadOf(mse);
        // A validation or test spread is given only when every run of the set-up has that error.
        if (validation.size() == setup.runs.size()) setup.validationMse = SpreadOf(validation);
        if (test.size() == setup.runs.size()) setup.testMse = SpreadOf(test);
        setup.ranking = SpreadOf(ranking);
    }
    // One NaN ranking error makes the set-up's mean NaN and sends it last.
    std::stable_sort(setups.begin(), setups.end(), [](const TTuneSetupSummary& a, const TTuneSetupSummary& b) {
        return Before(a.ranking.mean, b.ranking.mean);
    });
    return setups;
}

void RunCandidates(std::vector<TTuneCandidate>& candidates, const TBroxFann& start, const TTrainingDataFile& data,
                   const TTrainingDataFile* test, const TTuneSetup& setup)
{
    // One copy of start serves every candidate, and each then trains its own copy of it. The seed
    // is overwritten by setup.seed.
    const std::shared_ptr<const TBroxFann> shared = start.Copy();
    for (TTuneCandidate& c : candidates) {
        c.start = shared;
        c.seed = setup.seed;
    }
    RunCandidates(candidates, data, test, setup);
}

void RunCandidates(std::vector<TTuneCandidate>& candidates, const TTrainingDataFile& data,
                   const TTrainingDataFile* test, const TTuneSetup& setup)
{
    // Returning here also keeps std::clamp below from getting an upper bound of 0 under a lower
    // bound of 1.
    if (candidates.empty()) return;
    // Copies are made here, one after another, before any thread starts; the threads then touch
    // nothing but their own candidates.
    for (TTuneCandidate& c : candidates) {
        c.net = c.start->Copy();
        c.net->SetTrainingAlgorithm(c.algorithm);
        if (c.hidden) c.net->SetActivationFunctionHidden(*c.hidden);
        // These checks raise on the calling thread, before any training starts.
        c.net->CheckTrainable();
        if (setup.validation.data) c.net->CheckData(*setup.validation.data);
        if (c.training) c.net->CheckData(*c.training);
        if (c.heldOut) c.net->CheckData(*c.heldOut);
        c.curve.clear();
        c.testMse.reset();
        c.best.reset();
        c.state = TRunState::NotStarted;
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
    // One stop for every run: the caller's, or the first failure's.
    std::stop_source stop;
    // The caller's stop is forwarded into the local source, which a failure can also trigger
    // without touching the caller's token.
    const std::stop_callback forward(setup.control.StopToken(), [&stop] { stop.request_stop(); });
    // A report goes to the caller only while the search goes on.
    const auto report = [&](TJobReport r, std::size_t i) {
        if (stop.stop_requested()) return;
        r.run = i;
        setup.control.Report(r);
    };
    std::vector<std::exception_ptr> failures(candidates.size());
    const auto train = [&](std::size_t i) {
        TTuneCandidate& c = candidates[i];
        try {
            // Each run works on its own copy of the shared settings, with its seed and a control
            // that tags its reports with its index.
            TFileTraining own = training;
            own.seed = c.seed;
            own.control = TJobControl([&, i](const TJobReport& r) { report(r, i); }, stop.get_token());
            // A fold run validates on its held-out fold in place of setup.validation's data,
            // keeping its patience and criterion.
            if (c.heldOut) own.validation.data = c.heldOut.get();
            TFileTrainingResult result = TrainFromFile(*c.net, c.training ? *c.training : data, own);
            c.curve = std::move(result.curve);
            c.mse = result.mse;
            c.epochs = result.steps;
            c.best = std::move(result.best);
            // A stopped run is not tested, and its network is dropped after the joins.
            if (result.stopped) {
                c.state = TRunState::Stopped;
                return;
            }
            // The network of the best report, which is what the candidate offers.
            if (c.best && c.best->net) c.net = c.best->net;
            if (test) c.testMse = c.net->TestOnData(*test).MSE;
            c.state = TRunState::Trained;
        } catch (...) {
            c.state = TRunState::Failed;
            failures[i] = std::current_exception();
            stop.request_stop();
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
                if (stop.stop_requested()) {
                    return;
                } else if (!drawing.empty() && (!drawingTaken || others.empty())) {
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
            TJobReport end;
            {
                const std::lock_guard<std::mutex> taking(queue);
                if (draws) drawingTaken = false;
                // runsEnded counts every ended run, whether failed, stopped or trained, and taking
                // the lock makes each count unique; only trained runs send RunEnded.
                end.runsEnded = ++ended;
            }
            TTuneCandidate& c = candidates[i];
            if (c.state != TRunState::Trained) continue;
            end.kind = TJobReport::TKind::RunEnded;
            end.step = c.epochs;
            end.total = setup.epochs;
            end.mse = c.mse;
            if (c.best) end.validationMse = c.best->validationMse;
            // The caller's hook may raise; that is recorded as this run's failure and stops the
            // rest.
            try {
                report(end, i);
            } catch (...) {
                c.state = TRunState::Failed;
                failures[i] = std::current_exception();
                stop.request_stop();
            }
        }
    };
    // jobs of 0 gives one thread, and jobs above the count gives one per candidate; the calling
    // thread is one of the workers.
    const std::size_t threads = std::clamp<std::size_t>(setup.jobs, 1, candidates.size());
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    // Nothing half-made leaves the search: only a trained run keeps its network.
    for (TTuneCandidate& c : candidates)
        if (c.state != TRunState::Trained) c.net.reset();
    // Rethrows the first failure in the candidates' order, not the first in time.
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
}

void SortCandidates(std::vector<TTuneCandidate>& candidates)
{
    // stable_sort keeps equal errors, and NaNs among themselves, in the candidates' order.
    std::stable_sort(candidates.begin(), candidates.end(), [](const TTuneCandidate& a, const TTuneCandidate& b) {
        return Before(RankingError(a), RankingError(b));
    });
}
