// The library calls that the network object makes, seen through the linker's --wrap: every
// call still reaches the real library, and the spy records its name and arguments.

#include "BroxFann.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Every wrapper appends one entry here, and the list is shared by all tests in the process; each
// test clears it right before the calls it checks, so earlier tests' entries never count.
std::vector<std::string> calls;
// When set, the train_on_data wrapper marks the network as failed after the real training; a test
// that sets it must clear it again, or every later training would fail too.
bool failTraining = false;
void Record(std::string call)
{
    calls.push_back(std::move(call));
}
} // namespace

extern "C" {
// With the linker's --wrap for a symbol, the program's calls to it go to the __wrap_ function and
// __real_ names the library's own, so these need only declarations matching the library's
// signatures.
struct fann* __real_fann_create_standard_array(unsigned, const unsigned*);
void __real_fann_randomize_weights(struct fann*, float, float);
void __real_fann_set_learning_rate(struct fann*, float);
void __real_fann_set_learning_momentum(struct fann*, float);
void __real_fann_set_activation_steepness_hidden(struct fann*, float);
void __real_fann_set_activation_steepness_output(struct fann*, float);
void __real_fann_set_activation_function_hidden(struct fann*, enum fann_activationfunc_enum);
void __real_fann_set_activation_function_output(struct fann*, enum fann_activationfunc_enum);
void __real_fann_set_training_algorithm(struct fann*, enum fann_train_enum);
void __real_fann_reset_MSE(struct fann*);
void __real_fann_destroy(struct fann*);
struct fann* __real_fann_create_from_file(const char*);
void __real_fann_train_on_data(struct fann*, struct fann_train_data*, unsigned, unsigned, float);

// Only the layer count is recorded, not the sizes: the layers 2, 5, 2, 1 give "create_standard 4".
struct fann* __wrap_fann_create_standard_array(unsigned n, const unsigned* layers)
{
    Record("create_standard " + std::to_string(n));
    return __real_fann_create_standard_array(n, layers);
}
void __wrap_fann_randomize_weights(struct fann* a, float lo, float hi)
{
    // Floats go through testfiles::Num, so the expected strings below hold values such as "-0.5"
    // and "0.7" rather than fixed-width decimals.
    Record("randomize " + testfiles::Num(lo) + " " + testfiles::Num(hi));
    __real_fann_randomize_weights(a, lo, hi);
}
void __wrap_fann_set_learning_rate(struct fann* a, float v)
{
    Record("learning_rate " + testfiles::Num(v));
    __real_fann_set_learning_rate(a, v);
}
void __wrap_fann_set_learning_momentum(struct fann* a, float v)
{
    Record("momentum " + testfiles::Num(v));
    __real_fann_set_learning_momentum(a, v);
}
void __wrap_fann_set_activation_steepness_hidden(struct fann* a, float v)
{
    Record("steepness_hidden " + testfiles::Num(v));
    __real_fann_set_activation_steepness_hidden(a, v);
}
void __wrap_fann_set_activation_steepness_output(struct fann* a, float v)
{
    Record("steepness_output " + testfiles::Num(v));
    __real_fann_set_activation_steepness_output(a, v);
}
void __wrap_fann_set_activation_function_hidden(struct fann* a, enum fann_activationfunc_enum f)
{
    // Enumerations are recorded as their integer values, which is why the tests expect numbers
    // such as "function_hidden 3".
    Record("function_hidden " + std::to_string(f));
    __real_fann_set_activation_function_hidden(a, f);
}
void __wrap_fann_set_activation_function_output(struct fann* a, enum fann_activationfunc_enum f)
{
    Record("function_output " + std::to_string(f));
    __real_fann_set_activation_function_output(a, f);
}
void __wrap_fann_set_training_algorithm(struct fann* a, enum fann_train_enum t)
{
    Record("training_algorithm " + std::to_string(t));
    __real_fann_set_training_algorithm(a, t);
}
void __wrap_fann_reset_MSE(struct fann* a)
{
    Record("reset_MSE");
    __real_fann_reset_MSE(a);
}
void __wrap_fann_destroy(struct fann* a)
{
    Record("destroy");
    __real_fann_destroy(a);
}
struct fann* __wrap_fann_create_from_file(const char* name)
{
    // The name is quoted so that a test can check its start and the length of the whole entry.
    Record(std::string("create_from_file '") + name + "'");
    return __real_fann_create_from_file(name);
}
void __wrap_fann_train_on_data(struct fann* a, struct fann_train_data* d, unsigned max, unsigned report,
                               float desired)
{
    Record("train_on_data " + std::to_string(max) + " " + std::to_string(report) + " " + testfiles::Num(desired));
    // The failure is set only after the real call returns, so the training itself runs in full and
    // only its error code changes.
    __real_fann_train_on_data(a, d, max, report, desired);
    // A failure the library records on the network, as when it runs out of memory.
    if (failTraining) reinterpret_cast<struct fann_error*>(a)->errno_f = FANN_E_CANT_ALLOCATE_MEM;
}
}

namespace {

// The expected list fixes both the default values and the order in which construction sets them.
TEST(BroxFannCalls, CreationGivesTheDefaultsInOrderAndDestroyFreesOnce)
{
    calls.clear();
    {
        const std::uint32_t sizes[] = {2, 5, 2, 1};
        TBroxFann net(sizes, 1.0f);
        EXPECT_EQ(calls, (std::vector<std::string>{
                             "create_standard 4", "randomize -0.5 0.5", "learning_rate 0.7", "momentum 0",
                             "steepness_hidden 0.5", "steepness_output 0.5", "function_hidden 3",
                             "function_output 3", "training_algorithm 2", "reset_MSE"}));
        // Cleared after the check so the setter's call is seen alone.
        calls.clear();
        // A setter reaches the library also when the value does not change.
        net.SetLearningRate(0.7f);
        EXPECT_EQ(calls, (std::vector<std::string>{"learning_rate 0.7"}));
        // Cleared inside the block so that what the test checks after the block is only what the
        // destructor called.
        calls.clear();
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"destroy"}));
}

TEST(BroxFannCalls, LoadReadsFirstThenFreesTheOldNetworkOnce)
{
    const testfiles::Folder folder;
    // A long name: the library's error text would overflow its buffer with it.
    const QString path = folder.Write(QString(120, 'n') + ".net", testfiles::NetworkText({2, 1}, {0.1f, 0.2f, 0.3f}));
    const std::uint32_t sizes[] = {2, 1};
    TBroxFann net(sizes, 1.0f);
    // Cleared after construction so that only the load's calls are seen.
    calls.clear();
    net.LoadFromFile(path);
    // The library reads a private copy of the checked file under a short name.
    ASSERT_EQ(calls.size(), 2u);
    // "create_from_file '" is 18 characters, so an entry under 50 holds a name under 32
    // characters, far shorter than the 124-character name written.
    EXPECT_TRUE(calls[0].starts_with("create_from_file '")) << calls[0];
    EXPECT_LT(calls[0].size(), 50u) << calls[0];
    // The new network is read before the old one is freed, so the old one is still there when the
    // read fails.
    EXPECT_EQ(calls[1], "destroy");

    // A file that fails the checks never reaches the library, and nothing is freed.
    calls.clear();
    // An empty name is refused like a file that fails the checks.
    EXPECT_THROW(net.LoadFromFile(QString()), Exception);
    // A file of one layer passes no check, so the library is never asked to read it.
    EXPECT_THROW(net.LoadFromFile(folder.Write("bad.net", "FANN_FLO_2.1\nnum_layers=1\n")), Exception);
    // Neither a create nor a destroy reached the library.
    EXPECT_EQ(calls, std::vector<std::string>{});
}

TEST(BroxFannCalls, TrainOnFileReportsEveryThousandEpochs)
{
    const testfiles::Folder folder;
    const QString data = folder.Write("d.data", "1 2 1\n0.1 0.2\n0.15\n");
    const std::uint32_t sizes[] = {2, 1};
    TBroxFann net(sizes, 1.0f);
    calls.clear();
    // No interval is given, so the recorded report interval of 1000 is the wrapper's own.
    net.TrainOnFile(data, 5, 0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"train_on_data 5 1000 0.25"}));

    // The library's failure is raised, not left on its error log.
    failTraining = true;
    // Raised gives the exception's message, and the flag is cleared at once so that later
    // trainings succeed.
    const std::string message = testfiles::Raised<Exception>([&] { net.TrainOnFile(data, 5, 0.25f); });
    failTraining = false;
    // The message carries the library's numeric error code after its text.
    EXPECT_EQ(message, "学習できません: メモリが足りません (FANN エラー " + std::to_string(FANN_E_CANT_ALLOCATE_MEM) + ")");
}

} // namespace
