#pragma once
// The checks that tovrim-cli's options put on their values, each with the message that a
// refused value gets: whole numbers and floats in a range, file names, suffixes, standard output
// where it carries the results, and a choice among the library's names for its codes (the tables
// are the workbench's, Names.h).

#include "Names.h"
#include "Translation.h"

#include <CLI/CLI.hpp>

#include <limits>
#include <string>

// Turns an option's text into the code of its name; the help lists the short names.
template <typename Enum>
CLI::Validator ChoiceOf(const TChoice<Enum>& choice)
{
    return CLI::Validator(
        [&choice](std::string& value) -> std::string {
            const auto code = choice.Code(value);
            if (!code)
                return Tr("Validators", "'%1' is not one of %2")
                    .arg(QString::fromStdString(value), QString::fromStdString(choice.shortNames))
                    .toStdString();
            value = std::to_string(static_cast<int>(*code));
            return {};
        },
        choice.shortNames, "choice");
}

// A whole number from least to most (most: what the option's type holds; the help names only the
// least). The help shows a range validator's description with the option's own (named
// RangeValidator).
inline const std::string RangeValidator = "range";
CLI::Validator AtLeast(long long least, long long most = std::numeric_limits<int>::max());
// A number that a 32-bit float holds as a finite value, from least to most (the float's largest:
// no bound); the float option itself then reads it.
CLI::Validator FloatBetween(double least, double most);
// A file name: not empty.
const CLI::Validator& FileName();
// The name of a file that is there (not a folder).
const CLI::Validator& ExistingFileName();
// A file name that ends in suffix (".png"), in any case, or "-" (a standard stream).
CLI::Validator EndsIn(const std::string& suffix);
// An output file name other than "-" where standard output already carries the results.
const CLI::Validator& NotStandardOutput();
