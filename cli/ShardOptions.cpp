#include "ShardOptions.h"

#include "Arguments.h"
#include "Translation.h"
#include "TuneShards.h"

#include <charconv>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace {

// The shard that a job array's task, or a process among ranks, is: from the first of the
// schedulers' variables that is set. A task (a Slurm array's, an Indexed Job's) wins over ranks,
// and a task that started several ranks is refused: each rank would train the task's shard.
std::string ShardFromEnvironment(std::optional<unsigned> count)
{
    // Every refusal is reported against --shard-from-env, whichever variable caused it.
    const auto refuse = [](const QString& why) { return CLI::ValidationError("--shard-from-env", why.toStdString()); };
    const auto name = [](const char* variable) { return QString::fromUtf8(variable); };
    // An unset variable gives nullopt. A set one must be a whole decimal long with nothing around
    // it: "", " 3", "+3" and "3x" all throw rather than counting as unset.
    const auto number = [&](const char* variable) -> std::optional<long> {
        const char* value = std::getenv(variable);
        if (!value) return std::nullopt;
        long parsed = 0;
        const std::string_view text(value);
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        if (error != std::errc() || end != text.data() + text.size() || text.empty())
            throw refuse(Tr("ShardOptions", "%1 is no number").arg(name(variable)));
        return parsed;
    };
    const auto required = [&](const char* variable) {
        const auto value = number(variable);
        if (!value) throw refuse(Tr("ShardOptions", "%1 is not set").arg(name(variable)));
        return *value;
    };
    const auto shard = [](long index, long shards) { return std::to_string(index) + "/" + std::to_string(shards); };
    // The count that the scheduler gives; --shard-count, where given, must say the same.
    const auto counted = [&](long index, long shards, const char* countVariable) {
        // This is checked only where --shard-count was given; otherwise the scheduler's count
        // stands.
        if (count && static_cast<long>(*count) != shards)
            throw refuse(Tr("ShardOptions", "--shard-count %1 disagrees with %2=%3")
                             .arg(*count)
                             .arg(name(countVariable))
                             .arg(shards));
        return shard(index, shards);
    };
    // A task variable names one shard, so several processes under it would all train the same
    // runs. Any of the three size variables above 1 is refused.
    const auto oneProcess = [&](const char* task) {
        for (const char* size : {"OMPI_COMM_WORLD_SIZE", "PMI_SIZE", "SLURM_STEP_NUM_TASKS"})
            if (const auto processes = number(size); processes && *processes > 1)
                throw refuse(Tr("ShardOptions", "%1 names one shard for the whole task, and its %2=%3 processes would "
                                               "each train it: start one process per task")
                                 .arg(name(task))
                                 .arg(name(size))
                                 .arg(*processes));
    };
    // Task variables are tried before rank variables, so a Slurm array task that also runs ranks
    // is judged here, by oneProcess.
    if (const auto id = number("SLURM_ARRAY_TASK_ID")) {
        // Slurm gives the array's bounds, step and count, not the list: only an arithmetic
        // progression (A-B or A-B:S, throttled or not) maps its IDs onto 1..N.
        const long tasks = required("SLURM_ARRAY_TASK_COUNT"), first = required("SLURM_ARRAY_TASK_MIN"),
                   last = required("SLURM_ARRAY_TASK_MAX"), step = number("SLURM_ARRAY_TASK_STEP").value_or(1);
        // Example: MIN 3, MAX 11, STEP 4 and COUNT 3 pass, since (11-3)%4 is 0 and (11-3)/4+1 is
        // 3. MIN 1, MAX 7, STEP 1 with COUNT 3 fails, because (7-1)/1+1 is 7.
        if (step < 1 || last < first || (last - first) % step != 0 || (last - first) / step + 1 != tasks)
            throw refuse(Tr("ShardOptions", "the array's %1 tasks are not %2 to %3 in steps of %4: give the array as "
                                           "A-B or A-B:S")
                             .arg(tasks)
                             .arg(first)
                             .arg(last)
                             .arg(step));
        if (*id < first || *id > last || (*id - first) % step != 0)
            throw refuse(Tr("ShardOptions", "SLURM_ARRAY_TASK_ID=%1 is not one of the array's tasks").arg(*id));
        oneProcess("SLURM_ARRAY_TASK_ID");
        // IDs map to positions counted from 1: with the array above, ID 7 gives (7-3)/4+1 = 2, so
        // the result is "2/3".
        return counted((*id - first) / step + 1, tasks, "SLURM_ARRAY_TASK_COUNT");
    }
    // The index counts from 0 and comes with no count, hence --shard-count is required and the
    // index is shifted by one: index 0 with --shard-count 4 gives "1/4". An index beyond the count
    // is not refused here but by ParseShard in Shard.
    if (const auto index = number("JOB_COMPLETION_INDEX")) {
        if (!count) throw refuse(Tr("ShardOptions", "JOB_COMPLETION_INDEX needs --shard-count"));
        oneProcess("JOB_COMPLETION_INDEX");
        return shard(*index + 1, *count);
    }
    // mpirun's ranks, then srun's tasks: under an mpirun that Slurm started, SLURM_PROCID numbers
    // mpirun's daemons, not the ranks.
    const std::pair<const char*, const char*> ranks[] = {
        {"OMPI_COMM_WORLD_RANK", "OMPI_COMM_WORLD_SIZE"}, {"PMI_RANK", "PMI_SIZE"}, {"SLURM_PROCID", "SLURM_NTASKS"}};
    // The first rank variable that is set decides, and its paired size must then be set too. Rank
    // 2 of size 8 gives "3/8".
    for (const auto& [rank, size] : ranks)
        if (const auto r = number(rank)) return counted(*r + 1, required(size), size);
    // This is reached only when no task or rank variable is set.
    throw refuse(Tr("ShardOptions", "none of the schedulers' variables is set"));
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
                    // CLI11 treats an empty string from a validator as success and any other
                    // string as the error message.
                    return ParseShard(given) ? std::string() : TrS("ShardOptions", "I/N with 1 <= I <= N expected");
                },
                ""));
    CLI::Option* shardOut =
        command.add_option("--shard-out", out, TrS("ShardOptions", "The shard file that --shard writes"))
            ->type_name("FILE")
            ->check(NotStandardOutput());
    CLI::Option* environment = command.add_flag(
        "--shard-from-env", fromEnvironment,
        TrS("ShardOptions", "Take --shard from the scheduler's variables, the first set of: SLURM_ARRAY_TASK_ID (with "
                            "SLURM_ARRAY_TASK_MIN, _MAX, _STEP and _COUNT; an array A-B or A-B:S), JOB_COMPLETION_INDEX "
                            "(from 0; with --shard-count), OMPI_COMM_WORLD_RANK and OMPI_COMM_WORLD_SIZE, PMI_RANK and "
                            "PMI_SIZE, SLURM_PROCID and SLURM_NTASKS (srun). An array's task wins over ranks; a task "
                            "that runs several ranks is refused"));
    command
        .add_option("--shard-count", count,
                    TrS("ShardOptions", "The shards' count where the variables do not give it (JOB_COMPLETION_INDEX); "
                                        "elsewhere it must be theirs"))
        ->check(AtLeast(1))
        ->needs(environment);
    // --shard and --shard-from-env exclude each other, and each needs --shard-out. The reverse,
    // --shard-out without either, is checked in Shard.
    environment->excludes(shard);
    shard->excludes(environment);
    environment->needs(shardOut);
    shard->needs(shardOut);
    // --shard excludes each listed option. Each name must be an option already added to command.
    for (const char* name : excluded) shard->excludes(command.get_option(name));
}

std::optional<TShard> TShardOptions::Shard()
{
    // needs() cannot require one of two options for --shard-out, so that direction is checked
    // here.
    if (out && !text && !fromEnvironment)
        throw CLI::ValidationError("--shard-out", TrS("ShardOptions", "needs --shard or --shard-from-env"));
    if (fromEnvironment) {
        text = ShardFromEnvironment(count);
        // Above, the variables are only checked against each other; ranges, such as a
        // JOB_COMPLETION_INDEX past the count, are checked here.
        if (!ParseShard(*text))
            throw CLI::ValidationError("--shard-from-env",
                                       Tr("ShardOptions", "the variables give shard %1, not I/N with 1 <= I <= N")
                                           .arg(QString::fromStdString(*text))
                                           .toStdString());
    }
    // Neither --shard nor --shard-from-env was given, so there is no shard.
    if (!text) return std::nullopt;
    return ParseShard(*text);
}
