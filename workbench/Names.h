#pragma once
// The library's codes by the names that the workbench and its options give them: the library's
// own name in lower case without its prefix ("rprop" for FANN_TRAIN_RPROP, "sigmoid_symmetric"
// for FANN_SIGMOID_SYMMETRIC); "?" for a code the library has no name for.

#include "FannTypes.h"

#include <string>

std::string ShortName(TFann_train_enum algorithm);
std::string ShortName(TFann_activationfunc_enum function);
std::string ShortName(TFann_errorfunc_enum function);
