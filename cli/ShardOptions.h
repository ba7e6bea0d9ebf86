#pragma once
// --shard I/N, --shard-out FILE, --shard-from-env and --shard-count N: which shard of tune's plan
// this process trains (TuneShards.h) and where its results go, registered and turned into the
// workbench's TShard in one place. --shard-from-env reads the variables that job arrays' schedulers
// set (SLURM, Kubernetes' indexed jobs, Open MPI, PMI).

#include "Tuning.h"

#include <CLI/CLI.hpp>

#include <initializer_list>
#include <optional>
#include <string>

struct TShardOptions {
    std::optional<std::string> text, out;
    bool fromEnvironment = false;
    std::optional<unsigned> count;

    // excluded: the options that a shard's process does not take (it prints and saves nothing).
    void Add(CLI::App& command, std::initializer_list<const char*> excluded);
    // After parsing: the shard asked for, from --shard or the job array's variables; none without
    // one. Raises CLI::ValidationError for options that do not go together or variables that name
    // no shard.
    std::optional<TShard> Shard();
};
