/*
 * Builds the name tables for the library's training algorithms, activation functions and error
 * functions. It reads the library's name arrays, where a name's index is its code. ShortName
 * lowercases a name and strips a fixed prefix from it. Choice maps both the lowercased full name
 * and the short name to each code, optionally keeping only the codes a filter accepts. Each
 * accessor builds its table once, as a function-local static.
 */
#include "Names.h"

#include <cctype>
#include <span>

namespace {

// The cast to unsigned char keeps std::tolower defined for bytes above 127.
std::string Lower(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A code past the end of the array gives "?". For example, "FANN_TRAIN_RPROP" with an 11-character
// prefix gives "rprop".
std::string Shortened(std::span<const char* const> names, std::size_t code, std::size_t prefix)
{
    if (code >= names.size()) return "?";
    return Lower(std::string(names[code]).substr(prefix));
}

// Every code by its short name and by the library's full name, in lower case; those that
// offered takes where given.
template <typename Enum>
TChoice<Enum> Choice(std::span<const char* const> names, bool (*offered)(Enum) = nullptr)
{
    TChoice<Enum> choice;
    for (std::size_t code = 0; code < names.size(); ++code) {
        const auto value = static_cast<Enum>(code);
        if (offered && !offered(value)) continue;
        const std::string shortName = ShortName(value);
        // Both keys map to the same code; a key that is already present is overwritten by the
        // later code.
        choice.codes[Lower(names[code])] = choice.codes[shortName] = value;
        choice.offered.push_back(value);
        // The names are joined with "|" in code order, e.g. "incremental|batch|...".
        choice.shortNames += (choice.shortNames.empty() ? "" : "|") + shortName;
    }
    return choice;
}

} // namespace

std::string ShortName(TFann_train_enum algorithm)
{
    // sizeof a literal counts its terminating zero, hence the - 1: "FANN_TRAIN_" is 11 characters.
    return Shortened(TrainingAlgorithmNames(), static_cast<std::size_t>(algorithm), sizeof "FANN_TRAIN_" - 1);
}

std::string ShortName(TFann_activationfunc_enum function)
{
    return Shortened(ActivationFunctionNames(), static_cast<std::size_t>(function), sizeof "FANN_" - 1);
}

std::string ShortName(TFann_errorfunc_enum function)
{
    return Shortened(ErrorFunctionNames(), static_cast<std::size_t>(function), sizeof "FANN_ERRORFUNC_" - 1);
}

const TChoice<TFann_train_enum>& TrainingAlgorithms()
{
    // Built on the first call; later calls return the same table.
    static const auto choice = Choice<TFann_train_enum>(TrainingAlgorithmNames());
    return choice;
}

const TChoice<TFann_activationfunc_enum>& ActivationFunctions()
{
    static const auto choice = Choice<TFann_activationfunc_enum>(ActivationFunctionNames());
    return choice;
}

const TChoice<TFann_errorfunc_enum>& ErrorFunctions()
{
    static const auto choice = Choice<TFann_errorfunc_enum>(ErrorFunctionNames());
    return choice;
}

const TChoice<TFann_train_enum>& CascadeAlgorithms()
{
    // The outputs' training between the neurons takes whole epochs only.
    static const auto choice = Choice<TFann_train_enum>(TrainingAlgorithmNames(), [](TFann_train_enum code) {
        return code == TFann_train_enum::FANN_TRAIN_RPROP || code == TFann_train_enum::FANN_TRAIN_QUICKPROP ||
               code == TFann_train_enum::FANN_TRAIN_SARPROP;
    });
    return choice;
}

const TChoice<TFann_activationfunc_enum>& TrainableFunctions()
{
    static const auto choice =
        Choice<TFann_activationfunc_enum>(ActivationFunctionNames(), [](TFann_activationfunc_enum code) {
            // The threshold functions are left out; every other function is offered.
            return code != TFann_activationfunc_enum::FANN_THRESHOLD &&
                   code != TFann_activationfunc_enum::FANN_THRESHOLD_SYMMETRIC;
        });
    return choice;
}
