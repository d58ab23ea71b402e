#include "Matrix.h"

#include "core/XAssert.h"

#include <cmath>

// Products of squared row and column lengths, in double so large elements cannot overflow;
// the order is fixed per instance so the loops unroll.
template <int N>
static double sSmallerSquaredBound(const float* pElements)
{
    double rowProduct = 1.0;
    double columnProduct = 1.0;
    for (int i = 0; i < N; i++)
    {
        double rowSum = 0.0;
        double columnSum = 0.0;
        for (int k = 0; k < N; k++)
        {
            double rowValue = pElements[i * N + k];
            double columnValue = pElements[k * N + i];
            rowSum += rowValue * rowValue;
            columnSum += columnValue * columnValue;
        }
        rowProduct *= rowSum;
        columnProduct *= columnSum;
    }
    return rowProduct < columnProduct ? rowProduct : columnProduct;
}

bool MatrixIsSingular(float det, const float* pElements, int order)
{
    XASSERT(order == 3 || order == 4);
    double bound = order == 3 ? sSmallerSquaredBound<3>(pElements) : sSmallerSquaredBound<4>(pElements);
    double detSquared = (double)det * (double)det;
    return !(std::isfinite(det) && detSquared > MATRIX_SINGULAR_TOLERANCE * MATRIX_SINGULAR_TOLERANCE * bound);
}
