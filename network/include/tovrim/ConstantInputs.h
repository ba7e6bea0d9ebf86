#pragma once
// The inputs of a data set that hold one value throughout: scaling (TBroxFann::SetScalingFromData)
// puts them in the middle of their range, and a caller says which they are.

#include "TrainingDataFile.h"

#include <cstdint>
#include <vector>

// Their numbers, from 0, in order.
std::vector<std::uint32_t> ConstantInputs(const TTrainingDataFile& data);
