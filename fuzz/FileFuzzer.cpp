// tovrim-fuzz: runs tovrim-cli's file-reading subcommands on mutated copies of good network,
// training-data, table and tune shard files, and on generated ones of shapes that mutations rarely
// reach (tables, names side-cars, networks that are not finite for the fixed-point export among
// them), and counts what must never happen: crashes (signals), sanitizer reports, hangs (a case
// past its time limit) and memory blow-ups (peak RSS past a limit, or the sanitizer's
// out-of-memory report). Every file it writes lies in its own temporary folder, which is kept,
// with the failing cases, when anything was found.
//
//   tovrim-fuzz --cli build-asan/cli/tovrim-cli --cases 10000 --seed 1

#include <CLI/CLI.hpp>
#include <floatfann.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct TOptions {
    std::string cli;
    unsigned cases = 300;
    unsigned generated = 40;
    unsigned seed = 1;
    unsigned timeoutMs = 20000;
    unsigned rssMb = 1024;
    bool verbose = false;
};

enum class TOutcome { Accepted, Refused, Crash, Sanitizer, Hang, BlowUp, Unexpected };

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The good files every case starts from, written by the library itself in the fuzzer's folder.
struct TSeeds {
    std::vector<std::string> networks;  // standard, sparse, shortcut, scaled, older layout
    std::string data;                    // the 121 sums
    std::string table;                   // a CSV table: a header, two numbers and a class a row
};

TSeeds MakeSeeds(const fs::path& dir)
{
    const unsigned demo[] = {2, 5, 2, 1}, small[] = {2, 3, 1};
    struct fann* nets[] = {fann_create_standard_array(4, demo), fann_create_sparse_array(0.6f, 3, small),
                           fann_create_shortcut_array(3, small), fann_create_standard_array(3, small)};
    struct fann_train_data* sums = fann_create_train(121, 2, 1);
    for (unsigned a = 0; a <= 10; ++a)
        for (unsigned b = 0; b <= 10; ++b) {
            sums->input[a * 11 + b][0] = a / 10.0f;
            sums->input[a * 11 + b][1] = b / 10.0f;
            sums->output[a * 11 + b][0] = (a + b) / 20.0f;
        }
    fann_set_scaling_params(nets[3], sums, -1, 1, -1, 1);
    TSeeds seeds;
    for (std::size_t i = 0; i < std::size(nets); ++i) {
        const fs::path path = dir / ("seed" + std::to_string(i) + ".net");
        fann_save(nets[i], path.c_str());
        seeds.networks.push_back(ReadAll(path));
        fann_destroy(nets[i]);
    }
    // The library no longer writes its older layout but still reads it: a 2-3-1 network in it.
    seeds.networks.push_back("FANN_FLO_1.1\n3 0.700000 1.000000 0 5 0 0.500000 0.500000\n3 4 2 \n"
                             "0 0 0 3 3 3 0 4 0 \n(0 0.1) (1 0.2) (2 0.3) (0 -0.4) (1 0.5) (2 -0.6) (0 0.7) "
                             "(1 0.8) (2 -0.9) (3 1.5) (4 -2.5) (5 0.125) (6 0.75) \n");
    fann_save_train(sums, (dir / "sums.data").c_str());
    seeds.data = ReadAll(dir / "sums.data");
    fann_destroy_train(sums);
    // Quotes, a delimiter and a doubled quote inside a label, and CR LF line ends, for the
    // mutations to break.
    seeds.table = "x,y,kind\r\n";
    for (unsigned a = 0; a <= 4; ++a)
        for (unsigned b = 0; b <= 2; ++b)
            seeds.table += std::to_string(a / 4.0f).substr(0, 4) + "," + std::to_string(b * 0.5f).substr(0, 3) + "," +
                           (a + b < 3 ? "low" : a + b < 5 ? "\"mid, \"\"odd\"\"\"" : "high") + "\r\n";
    return seeds;
}

class TMutator {
public:
    explicit TMutator(unsigned seed) : FRandom(seed) {}

    std::string Mutate(std::string text)
    {
        const unsigned count = 1 + Below(4);
        for (unsigned i = 0; i < count && !text.empty(); ++i) MutateOnce(text);
        return text;
    }

    std::size_t Below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(FRandom); }

private:
    void MutateOnce(std::string& t)
    {
        static const char* const huge[] = {"4294967295", "4294967296", "2147483648", "99999999999", "65537",
                                           "0", "1", "18", "5", "-1", "-2147483648", "1e39"};
        static const char* const odd[] = {"nan", "inf", "-inf", "1e39", "-1e39", "1e-50", "NAN", "0x10"};
        switch (Below(13)) {
        case 0: t[Below(t.size())] ^= static_cast<char>(1u << Below(8)); break;
        case 1: t[Below(t.size())] = static_cast<char>(Below(256)); break;
        case 2: {  // a digit changed
            const std::size_t at = Find(t, [](char c) { return c >= '0' && c <= '9'; });
            if (at != std::string::npos) t[at] = static_cast<char>('0' + Below(10));
            break;
        }
        case 3: ReplaceNumber(t, huge[Below(std::size(huge))]); break;
        case 4: ReplaceNumber(t, odd[Below(std::size(odd))]); break;
        case 5: {  // a number made negative
            const std::size_t at = Find(t, [](char c) { return c >= '1' && c <= '9'; });
            if (at != std::string::npos) t.insert(at, "-");
            break;
        }
        case 6: EditLine(t, false); break;
        case 7: EditLine(t, true); break;
        case 8: EditToken(t, false); break;
        case 9: EditToken(t, true); break;
        case 10: t.resize(Below(t.size())); break;
        case 11: {  // garbage appended
            const std::size_t n = 1 + Below(16);
            for (std::size_t i = 0; i < n; ++i) t += static_cast<char>(Below(2) ? Below(256) : ' ' + Below(95));
            break;
        }
        default: t.insert(Below(t.size() + 1), Below(2) ? " " : "\n"); break;
        }
    }

    template <typename Pred>
    std::size_t Find(const std::string& t, Pred pred)
    {
        const std::size_t start = Below(t.size());
        for (std::size_t i = 0; i < t.size(); ++i)
            if (pred(t[(start + i) % t.size()])) return (start + i) % t.size();
        return std::string::npos;
    }

    // The number around a random digit replaced by text.
    void ReplaceNumber(std::string& t, const std::string& text)
    {
        std::size_t at = Find(t, [](char c) { return c >= '0' && c <= '9'; });
        if (at == std::string::npos) return;
        auto inNumber = [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == '-' || c == '+'; };
        std::size_t end = at;
        while (at > 0 && inNumber(t[at - 1])) --at;
        while (end < t.size() && inNumber(t[end])) ++end;
        t.replace(at, end - at, text);
    }

    // A whole line (up to its newline) deleted or doubled.
    void EditLine(std::string& t, bool duplicate)
    {
        std::size_t begin = t.rfind('\n', Below(t.size()));
        begin = begin == std::string::npos ? 0 : begin + 1;
        std::size_t end = t.find('\n', begin);
        end = end == std::string::npos ? t.size() : end + 1;
        if (duplicate)
            t.insert(begin, t.substr(begin, end - begin));
        else
            t.erase(begin, end - begin);
    }

    // A token (a run between white space) deleted or doubled.
    void EditToken(std::string& t, bool duplicate)
    {
        auto space = [](char c) { return c == ' ' || c == '\n'; };
        std::size_t begin = Below(t.size());
        while (begin > 0 && !space(t[begin - 1])) --begin;
        std::size_t end = begin;
        while (end < t.size() && !space(t[end])) ++end;
        if (end < t.size()) ++end;
        if (duplicate)
            t.insert(begin, t.substr(begin, end - begin));
        else
            t.erase(begin, end - begin);
    }

    std::mt19937 FRandom;
};

// Files that no mutation is likely to reach, built to the shapes that the checker must judge before
// the library's cascade runs on them: shortcut networks with a connection rate below 1 or a neuron
// short of an input, candidate pools at their edges (no group, a huge number, a step function among
// the candidates, no steepness), and data files whose header declares far more than they hold.
class TGenerator {
public:
    TGenerator(unsigned seed, const fs::path& dir) : FRandom(seed)
    {
        const unsigned flat[] = {2, 1}, hidden[] = {2, 3, 1};
        struct fann* nets[] = {fann_create_shortcut_array(2, flat), fann_create_shortcut_array(3, hidden)};
        for (std::size_t i = 0; i < std::size(nets); ++i) {
            const fs::path path = dir / ("shortcut" + std::to_string(i) + ".net");
            fann_save(nets[i], path.c_str());
            FShortcuts.push_back(ReadAll(path));
            fann_destroy(nets[i]);
        }
    }

    std::size_t Below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(FRandom); }

    // A shortcut network of two inputs and one output, as the sums' data has, in one of the shapes.
    std::string Network()
    {
        std::string t = FShortcuts[Below(FShortcuts.size())];
        const unsigned shapes = 1 + static_cast<unsigned>(Below(3));  // one to three of them at once
        for (unsigned i = 0; i < shapes; ++i) {
            switch (Below(6)) {
            case 0: {  // a connection rate below 1, every connection still there
                static const char* const rates[] = {"0.000000", "0.500000", "0.999999", "-1.000000", "nan"};
                Set(t, "connection_rate=", rates[Below(std::size(rates))]);
                break;
            }
            case 1: DropInput(t); break;
            case 2: {
                static const char* const groups[] = {"0", "1", "10000", "10001", "1000000", "4294967295"};
                Set(t, "cascade_num_candidate_groups=", groups[Below(std::size(groups))]);
                break;
            }
            case 3: {  // a step function among the candidates' functions, the count kept right
                const std::string functions = Below(2) ? "3 0 2 " : "2 ";
                Set(t, "cascade_activation_functions=", functions);
                Set(t, "cascade_activation_functions_count=", std::to_string(Count(functions)));
                break;
            }
            case 4: {  // no candidate function, or no steepness
                if (Below(2)) {
                    Set(t, "cascade_activation_functions_count=", "0");
                    Set(t, "cascade_activation_functions=", "");
                } else {
                    Set(t, "cascade_activation_steepnesses_count=", "0");
                    Set(t, "cascade_activation_steepnesses=", "");
                }
                break;
            }
            default: {  // a huge declared count of candidate functions for the few listed
                static const char* const counts[] = {"11", "4294967295", "100000000"};
                Set(t, Below(2) ? "cascade_activation_functions_count=" : "cascade_activation_steepnesses_count=",
                    counts[Below(std::size(counts))]);
                break;
            }
            }
        }
        return t;
    }

    // A short data file whose header declares huge counts of samples, inputs or outputs.
    std::string Data()
    {
        static const char* const huge[] = {"400000000", "300000000", "4294967295", "2147483648", "65536"};
        std::string counts[] = {"3", "2", "1"};
        counts[Below(3)] = huge[Below(std::size(huge))];
        if (Below(2)) counts[Below(3)] = huge[Below(std::size(huge))];
        std::string t = counts[0] + " " + counts[1] + " " + counts[2] + "\n";
        const std::size_t values = Below(8);
        for (std::size_t i = 0; i < values; ++i) t += std::to_string(Below(10)) + (i % 3 == 2 ? "\n" : " ");
        return t;
    }

private:
    static std::size_t Count(const std::string& words)
    {
        std::istringstream in(words);
        return static_cast<std::size_t>(std::distance(std::istream_iterator<std::string>(in),
                                                      std::istream_iterator<std::string>()));
    }

    // The value of the line that starts with key replaced.
    static void Set(std::string& t, const std::string& key, const std::string& value)
    {
        const std::size_t at = t.find("\n" + key);
        if (at == std::string::npos) return;
        const std::size_t begin = at + 1 + key.size(), end = t.find('\n', begin);
        t.replace(begin, end - begin, value);
    }

    // A neuron of the hidden or output layers loses its first input: its count and that connection.
    void DropInput(std::string& t)
    {
        const std::size_t neuronsLine = t.find("\nneurons "), connectionsLine = t.find("\nconnections ");
        if (neuronsLine == std::string::npos || connectionsLine == std::string::npos) return;
        // The neurons' records "(inputs, function, steepness)", after the line's "=".
        std::vector<std::size_t> records;
        for (std::size_t at = t.find(")=(", neuronsLine) + 2; at < connectionsLine; at = t.find('(', at + 1))
            records.push_back(at);
        std::vector<std::size_t> withInputs;
        std::size_t skip = 0;
        std::vector<std::size_t> inputs;
        for (const std::size_t r : records) inputs.push_back(std::stoul(t.substr(r + 1)));
        for (std::size_t n = 0; n < inputs.size(); ++n)
            if (inputs[n] > 0) withInputs.push_back(n);
        if (withInputs.empty()) return;
        const std::size_t neuron = withInputs[Below(withInputs.size())];
        for (std::size_t n = 0; n < neuron; ++n) skip += inputs[n];
        // The neuron's first connection: the skip-th record of the connections' line.
        std::size_t at = t.find(")=(", connectionsLine) + 2;
        for (std::size_t k = 0; k < skip && at != std::string::npos; ++k) at = t.find('(', at + 1);
        if (at == std::string::npos) return;
        const std::size_t end = t.find(") ", at);
        if (end == std::string::npos) return;
        t.erase(at, end + 2 - at);
        const std::size_t record = records[neuron], comma = t.find(',', record);
        t.replace(record + 1, comma - record - 1, std::to_string(inputs[neuron] - 1));
    }

    std::mt19937 FRandom;
    std::vector<std::string> FShortcuts;
};

// Files of the surfaces that tables and names added, and networks that the fixed-point export
// must refuse before its helper or the library's save sees them: tables whose names and labels
// hold control bytes and NUL, names side-cars crafted with such names (escaped or raw) and
// damaged, and networks with weights that are not finite or whose sums a float cannot hold.
class TSurfaces {
public:
    explicit TSurfaces(unsigned seed) : FMutator(seed) {}

    std::size_t Below(std::size_t n) { return FMutator.Below(n); }

    // A table of two numeric columns and a label column, its header and labels odd.
    std::string Table()
    {
        std::string t = Name() + "," + Name() + "," + Name() + "\n";
        const std::size_t rows = 1 + Below(6);
        for (std::size_t r = 0; r < rows; ++r)
            t += std::to_string(Below(10)) + "," + std::to_string(Below(10)) + "," + Label() + "\n";
        return Below(3) ? t : FMutator.Mutate(t);
    }

    // A side-car for data or a network of two inputs and one output: plain outputs or classes.
    std::string Names()
    {
        std::string t = "tovrim-names 1\ninputs 2\n" + Name() + "\n" + Name() + "\n";
        t += Below(2) ? "outputs 1\n" + Name() + "\n" : "classes 1\n" + Name() + "\n" + Name() + "\n";
        return Below(3) ? t : FMutator.Mutate(t);
    }

    // network (the library's layout, or its older one) with a run of weights replaced by one odd
    // value: not finite, or large enough that two of them overflow a neuron's sum.
    std::string NotFinite(std::string t)
    {
        static const char* const odd[] = {"inf", "-inf", "nan", "-nan", "3e38", "-3e38", "3.4e38", "1e38"};
        const std::string value = odd[Below(std::size(odd))];
        const std::size_t named = t.find("weight)=");
        const std::size_t from = named != std::string::npos ? named + 8 : t.rfind('\n', t.size() - 2);
        std::vector<std::size_t> records;
        for (std::size_t at = t.find('(', from); at != std::string::npos; at = t.find('(', at + 1))
            records.push_back(at);
        if (records.empty()) return t;
        const std::size_t first = Below(records.size()), count = 1 + Below(3);
        // From the last, so that the earlier records keep their places.
        for (std::size_t k = std::min(records.size(), first + count); k-- > first;) {
            const std::size_t end = t.find(')', records[k]);
            const std::size_t at = t.rfind(' ', end);
            if (end == std::string::npos || at == std::string::npos || at < records[k]) continue;
            t.replace(at + 1, end - at - 1, value);
        }
        return t;
    }

private:
    // A name with a control byte, NUL, DEL, a quote or bytes that are no UTF-8, or a plain one.
    std::string Name()
    {
        static const std::string odd[] = {"x",        "a\x1B[2Jb", "c\x07", std::string("n\0ul", 4), "\x7F",
                                          "\"q\nr\"", "\"s\r\"",    "t\tu",  "\xFF\xFE",                "\\x1B",
                                          "\\n",      "名前",      ""};
        return odd[Below(std::size(odd))];
    }

    std::string Label()
    {
        static const std::string labels[] = {"c\x07t", "d\x1B]0;x\x07g", std::string("e\0u", 3), "\"f\ng\"", "\x7F",
                                             "\xC3", "k"};
        return labels[Below(std::size(labels))];
    }

    TMutator FMutator;
};

bool Contains(const std::string& text, const char* what)
{
    return text.find(what) != std::string::npos;
}

// Runs one command in dir with its output in dir; the child's stderr is kept in errPath.
TOutcome Run(const std::vector<std::string>& args, const fs::path& dir, const fs::path& errPath,
             const TOptions& options, std::string& err)
{
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        std::exit(2);
    }
    if (child == 0) {
        if (chdir(dir.c_str()) != 0) _exit(125);
        const int out = open("/dev/null", O_WRONLY);
        const int errFd = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || errFd < 0) _exit(125);
        dup2(out, STDOUT_FILENO);
        dup2(errFd, STDERR_FILENO);
        // Out of memory is a report of its own, told apart from the other sanitizer reports.
        const char* inherited = std::getenv("ASAN_OPTIONS");
        const std::string asan = std::string(inherited ? inherited : "") + ":detect_leaks=1:exitcode=86:hard_rss_limit_mb=" + std::to_string(options.rssMb) +
                                 ":malloc_limit_mb=" + std::to_string(options.rssMb) +
                                 ":allocator_may_return_null=0:abort_on_error=0";
        setenv("ASAN_OPTIONS", asan.c_str(), 1);
        setenv("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1:exitcode=87", 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options.timeoutMs);
    int status = 0;
    rusage usage{};
    bool hung = false;
    for (;;) {
        const pid_t done = wait4(child, &status, WNOHANG, &usage);
        if (done == child) break;
        if (!hung && std::chrono::steady_clock::now() > deadline) {
            hung = true;
            kill(child, SIGKILL);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(hung ? 1 : 2));
    }
    err = ReadAll(errPath);
    if (hung) return TOutcome::Hang;
    if (Contains(err, "out of memory") || Contains(err, "allocation-size-too-big") ||
        Contains(err, "rss-limit") || Contains(err, "malloc-limit") || Contains(err, "exceeds maximum supported size") ||
        usage.ru_maxrss / 1024 > static_cast<long>(options.rssMb))
        return TOutcome::BlowUp;
    if (Contains(err, "Sanitizer") || Contains(err, "runtime error:")) return TOutcome::Sanitizer;
    if (WIFSIGNALED(status)) return TOutcome::Crash;
    const int code = WEXITSTATUS(status);
    if (code == 0) return TOutcome::Accepted;
    if (code == 1) return TOutcome::Refused;
    return TOutcome::Unexpected;
}

} // namespace

int main(int argc, char** argv)
{
    TOptions options;
    CLI::App app{"Mutation fuzzer of tovrim-cli's network, training-data and tune shard files", "tovrim-fuzz"};
    app.add_option("--cli", options.cli, "The tovrim-cli to run (a sanitizer build finds most)")->required();
    app.add_option("--cases", options.cases, "How many mutated files to try")->capture_default_str();
    app.add_option("--generated", options.generated,
                   "How many generated files to try after the mutated ones (cascade's shapes, huge counts), and "
                   "as many of tables, names side-cars and networks for the fixed-point export")
        ->capture_default_str();
    app.add_option("--seed", options.seed, "Seed of the mutations: the same seed, the same cases")->capture_default_str();
    app.add_option("--timeout-ms", options.timeoutMs, "Time limit of one case")->capture_default_str();
    app.add_option("--rss-mb", options.rssMb, "Memory limit of one case")->capture_default_str();
    app.add_flag("-v,--verbose", options.verbose, "Print every case");
    CLI11_PARSE(app, argc, argv);
    options.cli = fs::absolute(options.cli).string();

    std::string pattern = (fs::temp_directory_path() / "tovrim-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 2;
    }
    const fs::path dir = pattern;
    const TSeeds seeds = MakeSeeds(dir);
    const std::string goodNet = (dir / "seed0.net").string(), goodData = (dir / "sums.data").string();
    // Two shards of a small tune plan, which tovrim-cli itself writes: a case mutates the first
    // and merges it with the second.
    std::vector<std::string> shards;
    for (const char* shard : {"1/2", "2/2"}) {
        const fs::path path = dir / ("shard" + std::to_string(shards.size() + 1) + ".json");
        std::string err;
        const std::vector<std::string> tune{options.cli, "tune", goodData, "--layers", "2", "3", "1", "--algorithms",
                                            "rprop,batch", "--seeds", "2", "--epochs", "3", "--validate", goodData,
                                            "--jobs", "1", "--shard", shard, "--shard-out", path.string()};
        if (Run(tune, dir, dir / "stderr.txt", options, err) != TOutcome::Accepted) {
            std::cerr << "tovrim-cli could not write the shards: " << err;
            return 2;
        }
        shards.push_back(path.string());
    }
    const std::string goodShard = ReadAll(shards[0]);

    std::array<unsigned, 7> counts{};
    unsigned kept = 0;
    // Runs a case and keeps what must never happen, with its file and command.
    const auto Judge = [&](const std::vector<std::string>& args, const fs::path& file) {
        std::string err;
        const TOutcome outcome = Run(args, dir, dir / "stderr.txt", options, err);
        ++counts[static_cast<std::size_t>(outcome)];
        if (options.verbose) std::cout << args[1] << ' ' << static_cast<int>(outcome) << ' ' << err;
        if (outcome != TOutcome::Accepted && outcome != TOutcome::Refused) {
            // The case, its command and what it printed, for replaying.
            const std::string name = "finding" + std::to_string(++kept);
            fs::copy_file(file, dir / (name + file.extension().string()));
            std::ostringstream command;
            for (const std::string& a : args) command << a << ' ';
            WriteAll(dir / (name + ".txt"), command.str() + "\n" + err);
        }
        const unsigned done = std::accumulate(counts.begin(), counts.end(), 0u);
        if (done % 1000 == 0) std::cerr << done << " cases, " << kept << " findings\n";  // progress of a long round
    };
    TMutator mutator(options.seed);
    for (unsigned i = 0; i < options.cases; ++i) {
        // One in eight cases mutates a shard file; of the others three in five a network, one in
        // five the training data, one in five a table.
        if (mutator.Below(8) == 0) {
            const fs::path mutated = dir / "case.json";
            WriteAll(mutated, mutator.Mutate(goodShard));
            Judge({options.cli, "tune-merge", mutated.string(), shards[1], "-o", (dir / "out.net").string()}, mutated);
            continue;
        }
        const std::size_t kind = mutator.Below(5);
        const bool data = kind == 0, table = kind == 1;
        const std::string& seed = data    ? seeds.data
                                  : table ? seeds.table
                                          : seeds.networks[mutator.Below(seeds.networks.size())];
        const fs::path mutated = dir / (data ? "case.data" : table ? "case.csv" : "case.net");
        WriteAll(mutated, mutator.Mutate(seed));
        const std::string m = mutated.string(), out = (dir / "out.net").string();
        std::vector<std::string> args{options.cli};
        if (table) {
            const std::string to = (dir / "out.data").string();
            switch (mutator.Below(3)) {
            case 0: args.insert(args.end(), {"import", m, "--class", "kind", "-o", to}); break;
            case 1: args.insert(args.end(), {"import", m, "--class", "3", "--classes", "low,high", "-o", to}); break;
            default: args.insert(args.end(), {"import", m, "--outputs", "y", "--skip", "kind", "-o", to}); break;
            }
        } else if (data) {
            args.insert(args.end(), {"train-file", goodNet, m, "-o", out, "--max-epochs", "3"});
        } else {
            switch (mutator.Below(6)) {
            case 0: args.insert(args.end(), {"info", m}); break;
            case 1: args.insert(args.end(), {"add", m, "3", "4"}); break;
            case 2: args.insert(args.end(), {"table", m}); break;
            case 3: args.insert(args.end(), {"draw", m, (dir / "out.png").string()}); break;
            case 4: args.insert(args.end(), {"train", "--from", m, "--epochs", "2", "-o", out}); break;
            default: args.insert(args.end(), {"train-file", m, goodData, "-o", out, "--max-epochs", "3"}); break;
            }
        }
        Judge(args, mutated);
    }

    // The generated files, through the paths that cascade and the data's readers take.
    TGenerator generator(options.seed, dir);
    const std::string shortcut = (dir / "shortcut0.net").string();
    for (unsigned i = 0; i < options.generated; ++i) {
        const bool data = generator.Below(3) == 0;
        const fs::path made = dir / (data ? "made.data" : "made.net");
        WriteAll(made, data ? generator.Data() : generator.Network());
        const std::string m = made.string(), out = (dir / "out.net").string();
        const std::vector<std::string> small{"--max-neurons", "2", "--max-out-epochs", "5",
                                             "--max-candidate-epochs", "5"};
        std::vector<std::string> args{options.cli};
        if (data) {
            switch (generator.Below(5)) {
            case 0: args.insert(args.end(), {"cascade", m, "-o", out}); break;
            case 1: args.insert(args.end(), {"cascade", "--from", shortcut, m, "-o", out}); break;
            case 2: args.insert(args.end(), {"train-file", goodNet, m, "-o", out, "--max-epochs", "3", "--scale"});
                break;
            case 3: args.insert(args.end(), {"tune", m, "--layers", "2", "3", "1", "--epochs", "3", "--jobs", "1"});
                break;
            default: args.insert(args.end(), {"test", goodNet, m}); break;
            }
            if (args[1] == "cascade") args.insert(args.end(), small.begin(), small.end());
        } else {
            args.insert(args.end(), {"cascade", "--from", m, goodData, "-o", out});
            args.insert(args.end(), small.begin(), small.end());
            // Half the time the command line sets the pool's groups too (within its own check).
            if (generator.Below(2)) args.insert(args.end(), {"--candidate-groups", generator.Below(2) ? "1" : "3"});
        }
        Judge(args, made);
    }

    // The surfaces that tables, names and the fixed-point export add.
    TSurfaces surfaces(options.seed);
    const std::string named = (dir / "named.data").string(), namedNet = (dir / "named.net").string();
    WriteAll(named, seeds.data);
    WriteAll(namedNet, seeds.networks[0]);
    for (unsigned i = 0; i < options.generated; ++i) {
        std::vector<std::string> args{options.cli};
        fs::path made;
        switch (surfaces.Below(3)) {
        case 0: {
            made = dir / "made.csv";
            WriteAll(made, surfaces.Table());
            args.insert(args.end(), {"import", made.string(), "-o", (dir / "out.data").string()});
            if (surfaces.Below(2)) args.insert(args.end(), {"--class", "3"});
            break;
        }
        case 1: {
            const bool ofData = surfaces.Below(2);
            made = (ofData ? named : namedNet) + ".names";
            WriteAll(made, surfaces.Names());
            if (ofData && surfaces.Below(2))
                args.insert(args.end(), {"split", named, "--fractions", "1,1", "--seed", "1", "-o",
                                         (dir / "a.data").string(), (dir / "b.data").string()});
            else if (ofData)
                args.insert(args.end(), {"test", goodNet, named});
            else if (surfaces.Below(2))
                args.insert(args.end(), {"run", namedNet, "--class", "1", "2"});
            else
                args.insert(args.end(), {"info", namedNet});
            break;
        }
        default: {
            made = dir / "fixed.net";
            WriteAll(made, surfaces.NotFinite(seeds.networks[surfaces.Below(seeds.networks.size())]));
            switch (surfaces.Below(3)) {
            case 0: args.insert(args.end(), {"export", made.string(), "--fixed", (dir / "out.fixed").string()}); break;
            case 1: args.insert(args.end(), {"export", made.string(), "--fixed", "--c", (dir / "out.c").string()});
                break;
            default: args.insert(args.end(), {"test", made.string(), goodData, "--fixed"}); break;
            }
        }
        }
        Judge(args, made);
    }

    const unsigned failures = counts[2] + counts[3] + counts[4] + counts[5] + counts[6];
    std::cout << "cases: " << options.cases << " mutated, " << options.generated << " generated and "
              << options.generated << " of tables, names and fixed point (seed " << options.seed << ")\n"
              << "accepted: " << counts[0] << "\n"
              << "refused: " << counts[1] << "\n"
              << "crashes: " << counts[2] << "\n"
              << "sanitizer reports: " << counts[3] << "\n"
              << "hangs: " << counts[4] << "\n"
              << "memory blow-ups: " << counts[5] << "\n"
              << "unexpected exits: " << counts[6] << "\n";
    if (failures == 0) {
        fs::remove_all(dir);
        return 0;
    }
    std::cout << "findings kept in " << dir.string() << "\n";
    return 1;
}
