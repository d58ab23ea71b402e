// What the square matrices share: the test that decides a determinant means "not invertible".
#pragma once

// Relative to the matrix's own scale, so well-conditioned small matrices (a pixel projection,
// a scale of 0.02) stay invertible while rank-deficient ones, with their rounding noise, do not.
constexpr double MATRIX_SINGULAR_TOLERANCE = 1e-6;

// det against the Hadamard bound (the smaller product of row or column lengths) of an
// order × order row-major matrix; also true for a non-finite det.
bool MatrixIsSingular(float det, const float* pElements, int order);
