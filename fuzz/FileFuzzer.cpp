// tovrim-fuzz: runs tovrim-cli's file-reading subcommands on mutated copies of good network and
// training-data files and counts what must never happen: crashes (signals), sanitizer reports,
// hangs (a case past its time limit) and memory blow-ups (peak RSS past a limit, or the
// sanitizer's out-of-memory report). Every file it writes lies in its own temporary folder,
// which is kept, with the failing cases, when anything was found.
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
    CLI::App app{"Mutation fuzzer of tovrim-cli's network and training-data files", "tovrim-fuzz"};
    app.add_option("--cli", options.cli, "The tovrim-cli to run (a sanitizer build finds most)")->required();
    app.add_option("--cases", options.cases, "How many mutated files to try")->capture_default_str();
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

    TMutator mutator(options.seed);
    std::array<unsigned, 7> counts{};
    unsigned kept = 0;
    for (unsigned i = 0; i < options.cases; ++i) {
        // Three in four cases mutate a network, one in four the training data.
        const bool data = mutator.Below(4) == 0;
        const std::string& seed = data ? seeds.data : seeds.networks[mutator.Below(seeds.networks.size())];
        const fs::path mutated = dir / (data ? "case.data" : "case.net");
        WriteAll(mutated, mutator.Mutate(seed));
        const std::string m = mutated.string(), out = (dir / "out.net").string();
        std::vector<std::string> args{options.cli};
        if (data) {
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
        std::string err;
        const TOutcome outcome = Run(args, dir, dir / "stderr.txt", options, err);
        ++counts[static_cast<std::size_t>(outcome)];
        if (options.verbose) std::cout << i << ' ' << args[1] << ' ' << static_cast<int>(outcome) << ' ' << err;
        if (outcome != TOutcome::Accepted && outcome != TOutcome::Refused) {
            // The case, its command and what it printed, for replaying.
            const std::string name = "finding" + std::to_string(++kept);
            fs::copy_file(mutated, dir / (name + mutated.extension().string()));
            std::ostringstream command;
            for (const std::string& a : args) command << a << ' ';
            WriteAll(dir / (name + ".txt"), command.str() + "\n" + err);
        }
        if ((i + 1) % 1000 == 0)
            std::cerr << i + 1 << " cases, " << kept << " findings\n";  // progress of a long round
    }

    const unsigned failures = counts[2] + counts[3] + counts[4] + counts[5] + counts[6];
    std::cout << "cases: " << options.cases << " (seed " << options.seed << ")\n"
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
