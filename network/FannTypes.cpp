#include "FannTypes.h"

#include <iterator>

// The library's arrays are static in its header: one copy, here, serves the program.
static_assert(std::size(FANN_ACTIVATIONFUNC_NAMES) == 18 && std::size(FANN_TRAIN_NAMES) == 5 &&
                  std::size(FANN_ERRORFUNC_NAMES) == 2,
              "a name for every code of the enumerations");

std::span<const char* const> ActivationFunctionNames()
{
    return FANN_ACTIVATIONFUNC_NAMES;
}

std::span<const char* const> TrainingAlgorithmNames()
{
    return FANN_TRAIN_NAMES;
}

std::span<const char* const> ErrorFunctionNames()
{
    return FANN_ERRORFUNC_NAMES;
}
