// Tolerant comparisons of the float-only math records (vectors, quaternions, matrices):
// EXPECT_TRUE(Near(a, b)).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>

template <size_t N>
testing::AssertionResult NearElements(const std::array<float, N>& a, const std::array<float, N>& b, float tolerance)
{
    for (size_t i = 0; i < N; i++)
    {
        // Negated so that a NaN difference, which fails any ordered comparison, counts as a
        // mismatch. Tolerance 0 demands equal values, though 0 and −0 still match.
        if (!(std::fabs(a[i] - b[i]) <= tolerance))
        {
            testing::AssertionResult failure = testing::AssertionFailure();
            failure << "element " << i << ": " << a[i] << " vs " << b[i] << " (tolerance " << tolerance << ")";
            return failure;
        }
    }
    return testing::AssertionSuccess();
}

// T must be trivially copyable; if its size is not a whole number of floats, the bit_cast does not
// compile.
template <typename T>
testing::AssertionResult Near(const T& a, const T& b, float tolerance = 1e-5f)
{
    using Elements = std::array<float, sizeof(T) / sizeof(float)>;
    return NearElements(std::bit_cast<Elements>(a), std::bit_cast<Elements>(b), tolerance);
}
