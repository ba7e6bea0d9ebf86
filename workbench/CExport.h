#pragma once
// A network as C code that runs without the library: one C99 source and its header, no dynamic
// memory, the weights as static const tables, every neuron's connections in the library's
// order. The float code (this file) includes only <math.h>; the fixed-point code
// (FixedExport.h) only <stdint.h>.
//
// The header NAME.h declares
//     #define NAME_NUM_INPUT  <inputs>
//     #define NAME_NUM_OUTPUT <outputs>
//     void name_run(const float *input, float *output);
// (NAME is the name in capitals) and the source includes it by options.header. name_run gives
// the answers of the library's fann_run on the same network bit for bit (a scaled network takes
// and gives raw values, as TBroxFann::Run does), where
//   - float arithmetic is IEEE single precision evaluated in float (FLT_EVAL_METHOD 0: x86-64
//     with SSE, AArch64, ARM with or without an FPU); the code refuses to compile with excess
//     precision or -ffast-math unless NAME_ANY_PRECISION is defined;
//   - no product is fused into a multiply-add: the code turns contraction off for GCC
//     (#pragma GCC optimize) and for compilers that honour #pragma STDC FP_CONTRACT (Clang,
//     unless told -ffp-contract=fast);
//   - exp, sin and cos are those of the math library that the FANN library uses (both call them
//     in double precision on the same float arguments).

#include "BroxFann.h"
#include "CExportOptions.h"
#include "DataNames.h"

#include <string>

// What is wrong with name as the code's name, translated; empty when nothing is.
std::string CNameError(const std::string& name);
// Raises Exception when the name or the header's name cannot be used.
void CheckNames(const TCExportOptions& options);

// The float code of network. Raises Exception for a bad name, and for a network with a weight,
// steepness or scaling parameter that is not a finite number, or whose run reads a neuron
// before computing it.
TCCode FloatCCode(const TBroxFann& network, const TCExportOptions& options);

// The names that travel with the network (its side-car) added to code's header: a comment block
// of its inputs, outputs or classes and categorical levels, and, where the outputs are classes, a
// table of their names in the outputs' order behind a macro, so that a program that wants it
// defines NAME_WITH_CLASS_NAMES before including the header:
//     static const char *const name_class_names[NAME_NUM_OUTPUT];
void AddNames(TCCode& code, const TDataNames& names, const TCExportOptions& options);
