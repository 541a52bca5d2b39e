// Dense matrices of any size held as arrays of row pointers: LU decomposition
// (Crout, implicit partial pivoting), substitution, inversion, products and
// the solution of a linear system given as an augmented matrix.
//
// Codes: module 6 for the solve, 7 for decomposition and substitution, 8 for
// inversion and product (see numeric_utils.h).
#pragma once

#include "kalvix/foundation/maths/numeric_utils.h"

// rows x columns, contents not initialised; null when memory is short.
double** AllocMatrix(int rows, int columns);
void FreeMatrix(double** matrix, int rows);

// Decomposes the n x m matrix a in place (n must equal m): U on and above the
// diagonal, the multipliers of L (unit diagonal) below it. permutation[j]
// names the row exchanged with row j at step j; parity is 1 for an even, 0
// for an odd number of exchanges.
MathResult LUDecompose(int n, int m, double** a, int* permutation, int* parity);
// Solves the decomposed system for the right-hand side b, in place.
MathResult LUBackSubstitute(int n, int m, double* const* a, const int* permutation, double* b);
// The inverse of a into the caller's n x n matrix; a is overwritten by its
// decomposition.
MathResult InvertMatrix(int n, int m, double** a, double** inverse);
// C = A * B.
MathResult MultiplyMatrices(int rowsA, int columnsA, const double* const* A, int rowsB, int columnsB,
                            const double* const* B, int rowsC, int columnsC, double** C);
// Solves the n equations of an n x (n + 1) augmented matrix (last column the
// right-hand side) into x; the augmented matrix is left unchanged.
MathResult SolveLinearSystem(int n, const double* const* augmented, double* x);
