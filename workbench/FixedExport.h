#pragma once
// A network in fixed point, for machines without floating point: the library's own fixed-point
// file (fann_save_to_fixed), C code in 32-bit integer arithmetic that answers exactly as the
// library's fixed-point build (libfixedfann) running that file, and the error that the
// fixed-point network has on a data file.
//
// The fixed-point build cannot share a process with the float one (their symbols are the same):
// what needs it runs in tovrim-fixed, whose path the caller gives (FixedProtocol.h). That
// program reads the file only from its caller's stream, a file just made here, and checks it
// before the library does.
//
// Refused (Exception) by MakeFixedNetwork:
//   - a scaled network: the fixed-point file has no scaling, and raw values would reach a network
//     that expects scaled ones;
//   - a neuron whose activation function the fixed-point run cannot compute: it refuses the
//     gaussian and elliot functions and FANN_SIN_SYMMETRIC and FANN_COS_SYMMETRIC (FANN error 13),
//     and gives 0 for FANN_SIN and FANN_COS without a word;
//   - a neuron whose steepness the fixed-point run would not apply as the float run does: it
//     ignores the steepness of FANN_LINEAR, FANN_LINEAR_PIECE and FANN_LINEAR_PIECE_SYMMETRIC
//     (refused unless it is 1) and of the threshold functions (refused unless it is positive),
//     and divides by a sigmoid's steepness in fixed point (refused where that is not positive);
//   - a network whose sums do not fit 32 bits: the library's decimal point is below 0;
//   - a weight or steepness that is not a finite number, or a neuron whose absolute weights add up
//     to more than a float holds: the library's save would loop for ever or write garbage.
// Warned (a text for the caller to print): a decimal point below 6, which the library's
// documentation advises against, and one of 15 or more with sigmoid neurons, where the library's
// stepwise sigmoid tables overflow 32 bits and its sigmoids end early.

#include "BroxFann.h"
#include "CExport.h"
#include "TestResult.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

struct TFixedNetwork {
    std::string file;      // FANN_FIX_2.0, as the library wrote it
    int decimalPoint = 0;  // bits after the point: a value v is v * 2^decimalPoint
    std::uint32_t numInput = 0, numOutput = 0;
    std::vector<std::string> warnings;  // translated
};

// The library's fixed-point file of network, with what the export says about it.
TFixedNetwork MakeFixedNetwork(const TBroxFann& network);

// A value in the fixed point of decimalPoint, as the library's fann_save_train_to_fixed converts
// one (value * 2^decimalPoint, its fraction dropped). Raises Exception where that does not fit
// 32 bits.
std::int32_t ToFixed(float value, int decimalPoint);

// The fixed-point C code of fixed: <stdint.h> only, its header declaring
//     #define NAME_DECIMAL_POINT  <the decimal point>
//     #define NAME_MULTIPLIER     <1.0 in fixed point>
//     #define NAME_NUM_INPUT      <inputs>
//     #define NAME_NUM_OUTPUT     <outputs>
//     void name_run(const int32_t *input, int32_t *output);
// whose answers are those of libfixedfann's fann_run on the same inputs, exactly (its stepwise
// sigmoid tables are the ones that the library computes when it loads the file, as helper
// reports them). helper is the path of tovrim-fixed. Refuses (Exception) a bad name, and what
// the fixed-point run cannot compute: the functions above, a sigmoid's steepness below 1.
TCCode FixedCCode(const TFixedNetwork& fixed, const TCExportOptions& options, const QString& helper);

// libfixedfann's answers to inputs (each numInput values in fixed point).
std::vector<std::vector<std::int32_t>> RunFixed(const TFixedNetwork& fixed,
                                               const std::vector<std::vector<std::int32_t>>& inputs,
                                               const QString& helper);

// The fixed-point network's error on a training-data file, as the library's fixed-point build
// measures it (fann_test on each sample, converted by ToFixed): its mean squared error, bit
// fails at its limit, the largest error of each output (in the data's units), and how many
// inputs lie outside -1..1, where the library warns that its sums may overflow.
struct TFixedTestResult {
    TTestResult test;
    std::uint64_t inputsOutOfRange = 0;
};
TFixedTestResult TestFixed(const TFixedNetwork& fixed, const QString& DataFile, const QString& helper);
