#include "Matrix.h"

#include "core/XAssert.h"

#include <cmath>

// Products of squared row and column lengths, in double so large elements cannot overflow.
static double sSmallerSquaredBound(const float* pElements, int order)
{
    double rowProduct = 1.0;
    double columnProduct = 1.0;
    for (int i = 0; i < order; i++)
    {
        double rowSum = 0.0;
        double columnSum = 0.0;
        for (int k = 0; k < order; k++)
        {
            double rowValue = pElements[i * order + k];
            double columnValue = pElements[k * order + i];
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
    double limit = MATRIX_SINGULAR_TOLERANCE * MATRIX_SINGULAR_TOLERANCE * sSmallerSquaredBound(pElements, order);
    double detSquared = (double)det * (double)det;
    return !(std::isfinite(det) && detSquared > limit);
}
