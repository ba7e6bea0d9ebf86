/*
 * Turns a tune request into its plan and trains the request's share of that plan. Layouts and
 * LayoutName name the starts, and TunePlanOf and TuneRunsOf give the plan and the indices to
 * train. RunTune builds every start network (scaled where asked) and attaches one to each planned
 * run. It then trains copies of only the chosen runs through RunCandidates and moves them back
 * into plan order. For a sharded request, Fingerprint hashes the inputs, so that shard files can
 * be matched when they are merged.
 */
#include "TuneSession.h"

#include "NumberTexts.h"
#include "NetworkBytes.h"

#include <QCryptographicHash>

namespace {

// Joins the layer sizes with '-': {2, 3, 1} gives "2-3-1", and no sizes give an empty name.
// TuneShards' LayersOf reads names of this form back.
std::string LayoutName(const std::vector<std::uint32_t>& layers)
{
    std::string name;
    for (const std::uint32_t n : layers) {
        if (!name.empty()) name.append(1, '-');
        name.append(std::to_string(n));
    }
    return name;
}

std::vector<TTuneLayout> Layouts(const TTuneRequest& request)
{
    // A given network is one unnamed layout, marked hidden where it has more than two layers, that
    // is, a layer between input and output.
    if (request.from) return {{"", request.from->GetNumLayers() > 2}};
    std::vector<TTuneLayout> layouts;
    for (const std::vector<std::uint32_t>& layers : request.layouts) layouts.push_back({LayoutName(layers), layers.size() > 2});
    return layouts;
}

// The plan's fingerprint, so that shards of different plans are never merged. Each value is
// keyed and sized, so that no two lists of values hash alike.
class TFingerprint {
public:
    // The key, the value's byte size and two separators go in ahead of the value. So "layers" with
    // "2-3-1" hashes as "layers=5:2-3-1", and a value's end cannot run into the next key.
    void Add(const std::string& key, const QByteArray& value)
    {
        FHash.addData(QByteArray::fromStdString(key + "=" + std::to_string(value.size()) + ":"));
        FHash.addData(value);
    }
    void Add(const std::string& key, const std::string& value) { Add(key, QByteArray::fromStdString(value)); }
    // The SHA-256 digest as 64 hex characters.
    std::string Text() const { return FHash.result().toHex().toStdString(); }

private:
    QCryptographicHash FHash{QCryptographicHash::Sha256};
};

std::string Fingerprint(const TTuneRequest& request, const std::vector<TTuneLayout>& layouts)
{
    TFingerprint fingerprint;
    // A given network enters by its saved bytes; new networks enter by their layouts' names, in
    // order.
    if (request.from) fingerprint.Add("from", SavedNetworkBytes(*request.from));
    else
        for (const TTuneLayout& layout : layouts) fingerprint.Add("layers", layout.name);
    fingerprint.Add("data", request.dataBytes);
    if (request.test) fingerprint.Add("test", request.testBytes);
    if (request.validation) fingerprint.Add("validation", request.validationBytes);
    // Only the fact that scaling is on is hashed; the data it scales from is already in the hash.
    if (request.scale) fingerprint.Add("scale", std::string("data"));
    // Algorithms and hidden functions go in as numbers, in the request's order, so a reordered
    // list gives another fingerprint.
    for (const TFann_train_enum a : request.algorithms) fingerprint.Add("algorithm", std::to_string(static_cast<int>(a)));
    for (const TFann_activationfunc_enum f : request.hidden) fingerprint.Add("hidden", std::to_string(static_cast<int>(f)));
    // The first seed also splits the folds.
    fingerprint.Add("seed", std::to_string(request.seed));
    fingerprint.Add("seeds", std::to_string(request.seeds));
    fingerprint.Add("folds", std::to_string(request.folds));
    fingerprint.Add("epochs", std::to_string(request.epochs));
    fingerprint.Add("every", std::to_string(request.every));
    // No patience hashes as an empty value, still keyed and sized, so it differs from every
    // number.
    fingerprint.Add("patience", request.patience ? std::to_string(*request.patience) : "");
    fingerprint.Add("min-improvement", CNumber(request.minImprovement));
    // Jobs, data names and the shard are not added, so every shard of one plan gets the same
    // fingerprint.
    return fingerprint.Text();
}

} // namespace

std::shared_ptr<const TBroxFann> TuneFirstStart(const TTuneRequest& request)
{
    if (request.from) return request.from;
    // Built the same way as RunTune's first start (first layout, k = 0). With neither a network
    // nor a layout, at(0) throws std::out_of_range.
    return std::make_shared<const TBroxFann>(request.layouts.at(0), 1.0f, request.seed);
}

std::vector<TTuneCandidate> TunePlanOf(const TTuneRequest& request)
{
    return TunePlan(Layouts(request), request.algorithms, request.hidden, request.seed, request.seeds, request.folds);
}

std::vector<std::size_t> TuneRunsOf(const TTuneRequest& request, std::size_t planRuns)
{
    // Without a shard, every index from 0 to planRuns - 1, in order.
    if (request.shard) return ShardRuns(planRuns, request.shard->shard, request.shard->count);
    std::vector<std::size_t> all(planRuns);
    for (std::size_t i = 0; i < planRuns; ++i) all[i] = i;
    return all;
}

TTuneResults RunTune(const TTuneRequest& request, const TJobControl& control)
{
    const std::vector<TTuneLayout> layouts = Layouts(request);
    // Every start: the network given, or each layout's new network from each seed; all scaled
    // alike from the training data as given (as train-file --scale does).
    std::vector<std::vector<std::shared_ptr<const TBroxFann>>> starts;
    // starts[l][k] is layout l's network from seed request.seed + k; a given network fills
    // starts[0] alone.
    if (request.from) {
        starts.push_back({request.from});
    } else {
        for (const std::vector<std::uint32_t>& layers : request.layouts) {
            starts.emplace_back();
            for (unsigned k = 0; k < request.seeds; ++k)
                starts.back().push_back(std::make_shared<const TBroxFann>(layers, 1.0f, request.seed + k));
        }
    }
    if (request.scale)
        for (std::vector<std::shared_ptr<const TBroxFann>>& layout : starts)
            for (std::shared_ptr<const TBroxFann>& start : layout) {
                // starts holds pointers to const, so the scaling is set on what Copy returns,
                // which then takes the start's place. Every start scales from the same training
                // data.
                std::shared_ptr<TBroxFann> scaled = start->Copy();
                scaled->SetScalingFromData(*request.data);
                start = std::move(scaled);
            }

    TTuneResults results;
    results.runs = TunePlanOf(request);
    // Folds of two or more validate each run on its held-out fold, even without a validation set.
    results.validated = request.validation || request.folds > 1;
    results.tested = request.test != nullptr;
    results.seeds = request.seeds;
    results.folds = request.folds;
    results.dataName = request.dataName;
    if (request.validation) results.validationName = request.validationName;
    results.epochs = request.epochs;
    // The given network, or a single layout from a single seed, means that every run starts from
    // the same network.
    results.sameStart = request.from || (layouts.size() == 1 && request.seeds == 1);
    results.layouts = layouts;
    results.algorithms = request.algorithms;
    results.hidden = request.hidden;
    results.seed = request.seed;
    for (TTuneCandidate& run : results.runs) {
        const std::vector<std::shared_ptr<const TBroxFann>>& layout = starts[run.layout];
        // A run's seed is an offset from the first seed: with seed 5 and seeds 3, a run of seed 6
        // takes starts[layout][1]. A given network serves every run.
        run.start = request.from ? layout.front() : layout[run.seed - request.seed];
    }

    // A shard trains only its own runs, the others stay untouched.
    const std::vector<std::size_t> mine = TuneRunsOf(request, results.runs.size());
    // Only a shard records the fingerprint and its run indices, which ShardBytes writes out.
    if (request.shard) {
        results.fingerprint = Fingerprint(request, layouts);
        results.shard = request.shard;
        results.shardRuns = mine;
    }
    std::vector<TTuneCandidate> candidates;
    // Copies of this request's runs, in the order of mine; the plan's other runs keep the state
    // the plan gave them.
    for (const std::size_t i : mine) candidates.push_back(results.runs[i]);
    // Folds are given to these copies using the first seed, which the fingerprint also holds.
    if (request.folds > 1) GiveFolds(candidates, *request.data, request.folds, request.seed);

    TTuneSetup setup;
    setup.epochs = request.epochs;
    setup.every = request.every;
    setup.jobs = request.jobs;
    // A null pointer where there is no validation set.
    setup.validation.data = request.validation.get();
    setup.validation.patience = request.patience;
    setup.validation.minImprovement = request.minImprovement;
    // The reports name the run by its index in the plan.
    setup.control = TJobControl(
        [&](const TJobReport& report) {
            TJobReport inPlan = report;
            // RunCandidates numbers runs by their place in candidates, and mine maps that place
            // back to the plan: with mine {2, 6, 10}, run 1 is reported as run 6. The lambda holds
            // mine and control by reference, and both outlive the RunCandidates call.
            if (report.run) inPlan.run = mine.at(*report.run);
            control.Report(inPlan);
        },
        control.StopToken());
    RunCandidates(candidates, *request.data, request.test.get(), setup);
    for (std::size_t k = 0; k < mine.size(); ++k) {
        // Any run that ends in a state other than Trained marks the whole result as stopped.
        results.stopped = results.stopped || candidates[k].state != TRunState::Trained;
        // The k-th copy goes back to plan index mine[k].
        results.runs[mine[k]] = std::move(candidates[k]);
    }
    return results;
}
