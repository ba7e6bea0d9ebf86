#pragma once
// Checked integer arithmetic and indexing for the drawing code: a result outside its type
// raises EIntOverflow, an index outside its sequence raises ERangeError.

#include "Errors.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace checked {

inline std::int32_t Add(std::int32_t a, std::int32_t b)
{
    std::int32_t r;
    if (__builtin_add_overflow(a, b, &r)) throw EIntOverflow();
    return r;
}

inline std::int32_t Sub(std::int32_t a, std::int32_t b)
{
    std::int32_t r;
    if (__builtin_sub_overflow(a, b, &r)) throw EIntOverflow();
    return r;
}

inline std::int32_t Mul(std::int32_t a, std::int32_t b)
{
    std::int32_t r;
    if (__builtin_mul_overflow(a, b, &r)) throw EIntOverflow();
    return r;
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
