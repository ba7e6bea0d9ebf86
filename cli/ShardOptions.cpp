#include "ShardOptions.h"

#include "Arguments.h"
#include "Translation.h"
#include "TuneShards.h"

#include <charconv>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace {

// The shard that a job array's task is: from the first of the schedulers' variables that is set.
std::string ShardFromEnvironment(std::optional<unsigned> count)
{
    const auto number = [](const char* name) -> std::optional<long> {
        const char* value = std::getenv(name);
        if (!value) return std::nullopt;
        long parsed = 0;
        const std::string_view text(value);
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        if (error != std::errc() || end != text.data() + text.size() || text.empty())
            throw CLI::ValidationError("--shard-from-env",
                                       Tr("ShardOptions", "%1 is no number").arg(QString::fromUtf8(name)).toStdString());
        return parsed;
    };
    const auto shard = [](long index, long shards) { return std::to_string(index) + "/" + std::to_string(shards); };
    if (const auto id = number("SLURM_ARRAY_TASK_ID")) {
        const auto tasks = number("SLURM_ARRAY_TASK_COUNT");
        if (!tasks)
            throw CLI::ValidationError("--shard-from-env", TrS("ShardOptions", "SLURM_ARRAY_TASK_COUNT is not set"));
        return shard(*id - number("SLURM_ARRAY_TASK_MIN").value_or(0) + 1, *tasks);
    }
    if (const auto index = number("JOB_COMPLETION_INDEX")) {
        if (!count)
            throw CLI::ValidationError("--shard-from-env", TrS("ShardOptions", "JOB_COMPLETION_INDEX needs --shard-count"));
        return shard(*index + 1, *count);
    }
    for (const auto& [rank, size] :
         {std::pair{"OMPI_COMM_WORLD_RANK", "OMPI_COMM_WORLD_SIZE"}, std::pair{"PMI_RANK", "PMI_SIZE"}})
        if (const auto r = number(rank)) {
            const auto n = number(size);
            if (!n)
                throw CLI::ValidationError("--shard-from-env",
                                           Tr("ShardOptions", "%1 is not set").arg(QString::fromUtf8(size)).toStdString());
            return shard(*r + 1, *n);
        }
    throw CLI::ValidationError("--shard-from-env", TrS("ShardOptions", "none of the job arrays' variables is set"));
}

} // namespace

void TShardOptions::Add(CLI::App& command, std::initializer_list<const char*> excluded)
{
    CLI::Option* shard =
        command
            .add_option("--shard", text,
                        TrS("ShardOptions", "Train only shard I of N: the runs whose index in the plan (layouts, "
                                            "algorithms, hidden functions, seeds, folds; the fold innermost) is I-1 "
                                            "modulo N; their results go to --shard-out, for tune-merge"))
            ->type_name("I/N")
            ->check(CLI::Validator(
                [](std::string& given) {
                    return ParseShard(given) ? std::string() : TrS("ShardOptions", "I/N with 1 <= I <= N expected");
                },
                ""));
    CLI::Option* shardOut =
        command.add_option("--shard-out", out, TrS("ShardOptions", "The shard file that --shard writes"))
            ->type_name("FILE")
            ->check(NotStandardOutput());
    CLI::Option* environment = command.add_flag(
        "--shard-from-env", fromEnvironment,
        TrS("ShardOptions", "Take --shard from the job array's variables, the first set of: SLURM_ARRAY_TASK_ID "
                            "(with SLURM_ARRAY_TASK_MIN and SLURM_ARRAY_TASK_COUNT), JOB_COMPLETION_INDEX (from 0; "
                            "with --shard-count), OMPI_COMM_WORLD_RANK and OMPI_COMM_WORLD_SIZE, PMI_RANK and PMI_SIZE"));
    command
        .add_option("--shard-count", count,
                    TrS("ShardOptions", "The shards' count where the variables do not give it (JOB_COMPLETION_INDEX)"))
        ->check(AtLeast(1))
        ->needs(environment);
    environment->excludes(shard);
    shard->excludes(environment);
    environment->needs(shardOut);
    shard->needs(shardOut);
    for (const char* name : excluded) shard->excludes(command.get_option(name));
}

std::optional<TShard> TShardOptions::Shard()
{
    if (out && !text && !fromEnvironment)
        throw CLI::ValidationError("--shard-out", TrS("ShardOptions", "needs --shard or --shard-from-env"));
    if (fromEnvironment) {
        text = ShardFromEnvironment(count);
        if (!ParseShard(*text))
            throw CLI::ValidationError("--shard-from-env",
                                       Tr("ShardOptions", "the variables give shard %1, not I/N with 1 <= I <= N")
                                           .arg(QString::fromStdString(*text))
                                           .toStdString());
    }
    if (!text) return std::nullopt;
    return ParseShard(*text);
}
