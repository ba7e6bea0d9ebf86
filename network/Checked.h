#pragma once
// Checked integer arithmetic and indexing for the drawing code: a result outside its type
// raises EIntOverflow, an index outside its sequence raises ERangeError. Sums, differences and
// products of two 32-bit values are exact in 64 bits, so plain C++ checks them on any compiler.

#include "Errors.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace checked {

inline std::int32_t Narrow(std::int64_t exact)
{
    if (exact < INT32_MIN || exact > INT32_MAX) throw EIntOverflow();
    return static_cast<std::int32_t>(exact);
}

inline std::int32_t Add(std::int32_t a, std::int32_t b)
{
    return Narrow(std::int64_t{a} + b);
}

inline std::int32_t Sub(std::int32_t a, std::int32_t b)
{
    return Narrow(std::int64_t{a} - b);
}

inline std::int32_t Mul(std::int32_t a, std::int32_t b)
{
    return Narrow(std::int64_t{a} * b);
}

inline std::int32_t Abs(std::int32_t a)
{
    if (a == INT32_MIN) throw EIntOverflow();
    return a < 0 ? -a : a;
}

template <typename T, typename Index>
T& At(std::span<T> s, Index i)
{
    if (i < 0 || static_cast<std::uint64_t>(i) >= s.size()) throw ERangeError();
    return s[static_cast<std::size_t>(i)];
}

// A float truncated toward zero into a 32-bit integer; NaN, infinities and values whose
// integer part does not fit are out of range.
inline std::int32_t Trunc(float value)
{
    // Compared in double, where both bounds are exact; written so that NaN fails too.
    const double v = value;
    if (!(v > -2147483649.0 && v < 2147483648.0)) throw ERangeError();
    return static_cast<std::int32_t>(value);
}

} // namespace checked
