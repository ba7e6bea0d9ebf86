#pragma once
// The library's codes and the names that the workbench and its front-ends give them, both ways.
//
//   code -> name: ShortName, the library's own name in lower case without its prefix ("rprop"
//     for FANN_TRAIN_RPROP, "sigmoid_symmetric" for FANN_SIGMOID_SYMMETRIC); "?" for a code the
//     library has no name for.
//   name -> code: a TChoice, which takes the short name or the library's full name, in any case
//     ("RPROP", "fann_train_rprop"); the choices that training and growing take are subsets.
//
// A front-end offers a choice's short names and turns what it is given into a code with Code();
// tovrim-cli's validator over a choice is ChoiceOf (cli/Validators.h).

#include "FannTypes.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

std::string ShortName(TFann_train_enum algorithm);
std::string ShortName(TFann_activationfunc_enum function);
std::string ShortName(TFann_errorfunc_enum function);

// A choice among the library's codes, by name.
template <typename Enum>
struct TChoice {
    std::map<std::string, Enum> codes;  // by lower-case name, short and full
    std::vector<Enum> offered;          // in the library's order
    std::string shortNames;             // for a help: "incremental|batch|..."

    // The code of name (short or full, any case); nothing for a name not offered.
    std::optional<Enum> Code(std::string_view name) const
    {
        std::string lower(name);
        for (char& c : lower) c = static_cast<char>(LowerAscii(c));
        const auto it = codes.find(lower);
        if (it == codes.end()) return std::nullopt;
        return it->second;
    }

private:
    static char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
};

// Every code of each kind.
const TChoice<TFann_train_enum>& TrainingAlgorithms();
const TChoice<TFann_activationfunc_enum>& ActivationFunctions();
const TChoice<TFann_errorfunc_enum>& ErrorFunctions();
// What growing a network takes: the algorithms whose training of the outputs goes by whole
// epochs (rprop, quickprop, sarprop).
const TChoice<TFann_train_enum>& CascadeAlgorithms();
// What training can follow: every activation function but the steps, which have no slope.
const TChoice<TFann_activationfunc_enum>& TrainableFunctions();
