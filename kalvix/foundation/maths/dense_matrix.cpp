#include "kalvix/foundation/maths/dense_matrix.h"

#include <cmath>
#include <memory>
#include <new>
#include <utility>

namespace {

constexpr MathResult LuCode(MathReason reason)
{
    return MakeMathResult(kMathModuleLU, reason);
}

constexpr MathResult MatrixCode(MathReason reason)
{
    return MakeMathResult(kMathModuleMatrix, reason);
}

constexpr MathResult SolveCode(MathReason reason)
{
    return MakeMathResult(kMathModuleSolve, reason);
}

// Frees a matrix from AllocMatrix when it goes out of scope.
struct MatrixHolder
{
    double** m;
    int rows;
    MatrixHolder(int r, int c) : m(AllocMatrix(r, c)), rows(r) {}
    ~MatrixHolder() { FreeMatrix(m, rows); }
    MatrixHolder(const MatrixHolder&) = delete;
    MatrixHolder& operator=(const MatrixHolder&) = delete;
};

}  // namespace

double** AllocMatrix(int rows, int columns)
{
    if (rows < 0 || columns < 0)
        return nullptr;
    double** matrix = new (std::nothrow) double*[rows > 0 ? rows : 1];
    if (!matrix)
        return nullptr;
    for (int i = 0; i < rows; ++i) {
        matrix[i] = new (std::nothrow) double[columns > 0 ? columns : 1];
        if (!matrix[i]) {
            FreeMatrix(matrix, i);
            return nullptr;
        }
    }
    return matrix;
}

void FreeMatrix(double** matrix, int rows)
{
    if (!matrix)
        return;
    for (int i = 0; i < rows; ++i)
        delete[] matrix[i];
    delete[] matrix;
}

MathResult LUDecompose(int n, int m, double** a, int* permutation, int* parity)
{
    if (!permutation || !a)
        return LuCode(kMathNullPointer);
    if (n < 1)
        return LuCode(kMathBadMatrixSize);
    if (n != m)
        return LuCode(kMathNotSquare);
    std::unique_ptr<double[]> scale(new (std::nothrow) double[n]);
    if (!scale)
        return LuCode(kMathNoMemory);

    if (parity)
        *parity = 1;

    // Implicit scaling: each row by its largest magnitude.
    for (int i = 0; i < n; ++i) {
        double big = 0.0;
        for (int j = 0; j < n; ++j) {
            const double magnitude = std::fabs(a[i][j]);
            if (IsInvalidValue(magnitude))
                return LuCode(kMathOutOfDomain);
            if (magnitude > big)
                big = magnitude;
        }
        if (IsEqualDouble(big, 0.0, true))
            return LuCode(kMathSingular);   // a row of zeros
        scale[i] = 1.0 / big;
    }

    for (int j = 0; j < n; ++j) {
        int imax = j;
        double best = 0.0;
        for (int i = 0; i < n; ++i) {
            const int kEnd = i < j ? i : j;
            double sum = a[i][j];
            for (int k = 0; k < kEnd; ++k)
                sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
            if (i == j) {
                imax = j;
                best = scale[j] * std::fabs(sum);
            } else if (i > j && best != 1.0) {
                const double candidate = scale[i] * std::fabs(sum);
                if (candidate > best) {
                    best = candidate;
                    imax = i;
                }
            }
        }
        if (IsEqualDouble(a[imax][j], 0.0, true))
            return LuCode(kMathSingular);
        if (imax != j) {
            if (parity)
                *parity = *parity ? 0 : 1;
            scale[imax] = scale[j];
            for (int k = 0; k < n; ++k)
                std::swap(a[imax][k], a[j][k]);
        }
        permutation[j] = imax;
        if (j != n - 1) {
            const double factor = 1.0 / a[j][j];
            for (int i = j + 1; i < n; ++i)
                a[i][j] *= factor;
        }
    }
    return kMathOk;
}

MathResult LUBackSubstitute(int n, int m, double* const* a, const int* permutation, double* b)
{
    if (!permutation || !b || !a)
        return LuCode(kMathNullPointer);
    if (n != m)
        return LuCode(kMathNotSquare);

    for (int i = 0; i < n; ++i) {
        const int p = permutation[i];
        if (p != i) {
            if (p < 0 || p >= n)
                return LuCode(kMathBadPermutation);
            std::swap(b[p], b[i]);
        }
        if (IsInvalidValue(b[i]))
            return LuCode(kMathOutOfDomain);
    }

    int first = n;
    for (int i = 0; i < n; ++i)
        if (b[i] != 0.0) {
            first = i;
            break;
        }

    for (int i = 1; i < n; ++i) {
        if (first < i) {
            double sum = b[i];
            for (int k = first; k < i; ++k)
                sum -= a[i][k] * b[k];
            b[i] = sum;
        }
    }
    for (int i = n - 1; i >= 0; --i) {
        double sum = b[i];
        for (int k = i + 1; k < n; ++k)
            sum -= a[i][k] * b[k];
        b[i] = sum / a[i][i];
    }
    return kMathOk;
}

MathResult InvertMatrix(int n, int m, double** a, double** inverse)
{
    if (!a || !inverse)
        return MatrixCode(kMathNullPointer);
    if (n <= 0)
        return MatrixCode(kMathBadMatrixSize);
    if (n != m)
        return MatrixCode(kMathNotSquare);
    std::unique_ptr<int[]> permutation(new (std::nothrow) int[n]);
    if (!permutation)
        return MatrixCode(kMathNoMemory);

    int parity = 1;
    MathResult rc = LUDecompose(n, m, a, permutation.get(), &parity);
    if (rc != kMathOk)
        return rc;

    std::unique_ptr<double[]> column(new (std::nothrow) double[n]);
    if (!column)
        return MatrixCode(kMathNoMemory);
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < n; ++k)
            column[k] = (k == i) ? 1.0 : 0.0;
        rc = LUBackSubstitute(n, m, a, permutation.get(), column.get());
        if (rc != kMathOk)
            return rc;
        for (int k = 0; k < n; ++k)
            inverse[k][i] = column[k];
    }
    return kMathOk;
}

MathResult MultiplyMatrices(int rowsA, int columnsA, const double* const* A, int rowsB, int columnsB,
                            const double* const* B, int rowsC, int columnsC, double** C)
{
    if (!A || !B || !C)
        return MatrixCode(kMathNullPointer);
    if (columnsA != rowsB || rowsC != rowsA || columnsC != columnsB)
        return MatrixCode(kMathDimensionMismatch);
    for (int i = 0; i < rowsA; ++i)
        for (int j = 0; j < columnsB; ++j) {
            double sum = 0.0;
            for (int k = 0; k < columnsA; ++k)
                sum += A[i][k] * B[k][j];
            C[i][j] = sum;
        }
    return kMathOk;
}

MathResult SolveLinearSystem(int n, const double* const* augmented, double* x)
{
    if (!augmented || !x)
        return SolveCode(kMathNullPointer);
    if (n <= 0)
        return SolveCode(kMathBadCount);
    for (int i = 0; i < n; ++i)
        x[i] = 0.0;

    MatrixHolder work(n, n);
    MatrixHolder inverse(n, n);
    MatrixHolder rhs(n, 1);
    MatrixHolder solution(n, 1);
    if (!work.m || !inverse.m || !rhs.m || !solution.m)
        return SolveCode(kMathNoMemory);

    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j)
            work.m[i][j] = augmented[i][j];
        rhs.m[i][0] = augmented[i][n];
    }
    MathResult rc = InvertMatrix(n, n, work.m, inverse.m);
    if (rc != kMathOk)
        return rc;
    rc = MultiplyMatrices(n, n, inverse.m, n, 1, rhs.m, n, 1, solution.m);
    if (rc != kMathOk)
        return rc;
    for (int i = 0; i < n; ++i)
        x[i] = solution.m[i][0];
    return kMathOk;
}
