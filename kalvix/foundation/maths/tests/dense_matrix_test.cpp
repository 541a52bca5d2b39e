/*
 * Runs the matrix routines on small systems worked out by hand and compares both the numbers and
 * the exact status codes. The Matrix helper owns the storage behind the double** the routines
 * take, so a test fills it from literal rows, passes get() and reads results through at(). The LU
 * tests decompose first and then hand the same matrix and permutation to the back substitution,
 * which needs both. Inversion is checked by multiplying back to the identity.
 */
#include "kalvix/foundation/maths/dense_matrix.h"
#include "kalvix/foundation/maths/unset.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace dense_matrix_test {

namespace {

// A matrix from AllocMatrix, filled from rows and freed at the end.
class Matrix
{
public:
    // The column count comes from the first row, so the list must hold at least one row and no
    // later row may be longer, or the fill would write past its storage.
    Matrix(std::initializer_list<std::initializer_list<double>> rows)
        : m_rows(static_cast<int>(rows.size())), m_columns(static_cast<int>(rows.begin()->size())),
          m_data(AllocMatrix(m_rows, m_columns))
    {
        int i = 0;
        for (const auto& row : rows) {
            int j = 0;
            for (double v : row)
                m_data[i][j++] = v;
            ++i;
        }
    }
    Matrix(int rows, int columns) : m_rows(rows), m_columns(columns), m_data(AllocMatrix(rows, columns))
    {
        // Marks every entry with a value no expected result contains, so an entry a routine fails
        // to write shows up in the comparison.
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < columns; ++j)
                m_data[i][j] = -99.0;
    }
    // The row count has to be passed because a double** does not carry it.
    ~Matrix() { FreeMatrix(m_data, m_rows); }
    // A copy would free the same rows a second time.
    Matrix(const Matrix&) = delete;
    Matrix& operator=(const Matrix&) = delete;

    double** get() const { return m_data; }
    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    double at(int i, int j) const { return m_data[i][j]; }

private:
    // Both sizes are declared ahead of m_data because members are initialised in this order and
    // AllocMatrix reads them.
    int m_rows;
    int m_columns;
    double** m_data;
};

TEST(LUDecompose, ArgumentAndSingularityCodes)
{
    int permutation[3] = {};
    int parity = -1;
    struct Case {
        const char* name;
        Matrix* matrix;
        int n, m;
        MathResult code;
    };
    Matrix dependent{{1, 2}, {2, 4}};
    Matrix zeroRow{{1, 2, 3}, {0, 0, 0}, {4, 5, 6}};
    Matrix invalid{{1, kUnsetInvalid}, {2, 3}};
    Matrix fine{{4, 3}, {6, 3}};
    // Dimensions are given apart from the matrix, so the same 2 x 2 matrix serves for the
    // non-square and the empty case; both must be refused on the sizes alone.
    Case cases[] = {
        {"second row twice the first", &dependent, 2, 2, 0x87270013u},
        {"row of zeros", &zeroRow, 3, 3, 0x87270013u},
        {"invalid entry", &invalid, 2, 2, 0x8727000bu},
        {"not square", &fine, 2, 3, 0x87270010u},
        {"size zero", &fine, 0, 0, 0x87270012u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LUDecompose(c.n, c.m, c.matrix->get(), permutation, &parity), c.code) << c.name;
    EXPECT_EQ(LUDecompose(2, 2, nullptr, permutation, &parity), 0x87270001u);
    EXPECT_EQ(LUDecompose(2, 2, fine.get(), nullptr, &parity), 0x87270001u);
}

TEST(LUDecompose, ExchangeRecordsParityAndPermutation)
{
    Matrix a{{0, 1}, {1, 0}};
    int permutation[2] = {-1, -1};
    int parity = -1;
    ASSERT_EQ(LUDecompose(2, 2, a.get(), permutation, &parity), 0u);
    EXPECT_EQ(parity, 0);
    // Each entry names the row exchanged at that step, not the final row order: step 0 swaps rows
    // 0 and 1, and step 1 keeps row 1, giving {1, 1} rather than {1, 0}.
    EXPECT_EQ(permutation[0], 1);
    EXPECT_EQ(permutation[1], 1);

    // Two exchanges: even parity again.
    Matrix b{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
    int perm3[3] = {};
    ASSERT_EQ(LUDecompose(3, 3, b.get(), perm3, &parity), 0u);
    // One exchange gave 0 and two give 1, so 1 stands for an even number of exchanges.
    EXPECT_EQ(parity, 1);

    // Implicit scaling picks the pivot by its size relative to its row:
    // 1 of row {1, 1} beats 10 of row {10, 1000}.
    Matrix c{{10, 1000}, {1, 1}};
    // Relative to the largest entry of its row, 10 counts as 10 / 1000 = 0.01 and 1 as 1 / 1 = 1,
    // so row 1 moves up.
    ASSERT_EQ(LUDecompose(2, 2, c.get(), permutation, &parity), 0u);
    EXPECT_EQ(permutation[0], 1);
    EXPECT_EQ(parity, 0);
}

TEST(LUBackSubstitute, SolvesAndChecksPermutation)
{
    Matrix a{{2, 1, 1}, {4, -6, 0}, {-2, 7, 2}};
    int permutation[3];
    int parity;
    ASSERT_EQ(LUDecompose(3, 3, a.get(), permutation, &parity), 0u);
    double b[3] = {5, -2, 9};
    // The solution replaces the right-hand side in b: x = (1, 1, 2) gives 2 + 1 + 2 = 5, 4 - 6 =
    // -2 and -2 + 7 + 4 = 9.
    ASSERT_EQ(LUBackSubstitute(3, 3, a.get(), permutation, b), 0u);
    EXPECT_NEAR(b[0], 1, 1e-12);
    EXPECT_NEAR(b[1], 1, 1e-12);
    EXPECT_NEAR(b[2], 2, 1e-12);

    // A zero right-hand side stays zero.
    double zero[3] = {0, 0, 0};
    // The factors serve again for another right-hand side without a new decomposition.
    ASSERT_EQ(LUBackSubstitute(3, 3, a.get(), permutation, zero), 0u);
    EXPECT_EQ(zero[1], 0.0);

    // Index 5 lies outside the rows 0..2.
    int bad[3] = {0, 5, 2};
    double rhs[3] = {1, 2, 3};
    EXPECT_EQ(LUBackSubstitute(3, 3, a.get(), bad, rhs), 0x87270011u);
    double invalidRhs[3] = {1, kUnsetInvalid, 3};
    // A valid permutation, so that the unset value in the right-hand side is what gets reported.
    int identity[3] = {0, 1, 2};
    EXPECT_EQ(LUBackSubstitute(3, 3, a.get(), identity, invalidRhs), 0x8727000bu);
    EXPECT_EQ(LUBackSubstitute(3, 2, a.get(), identity, rhs), 0x87270010u);
    EXPECT_EQ(LUBackSubstitute(3, 3, a.get(), identity, nullptr), 0x87270001u);
}

TEST(InvertMatrix, InverseAndCodes)
{
    // The zero on the diagonal forces a row exchange; the entries are only 0 and 1, so the result
    // can be compared exactly.
    Matrix swap{{0, 1}, {1, 0}};
    Matrix inverse(2, 2);
    ASSERT_EQ(InvertMatrix(2, 2, swap.get(), inverse.get()), 0u);
    EXPECT_EQ(inverse.at(0, 0), 0.0);
    EXPECT_EQ(inverse.at(0, 1), 1.0);
    EXPECT_EQ(inverse.at(1, 0), 1.0);
    EXPECT_EQ(inverse.at(1, 1), 0.0);

    Matrix a{{4, 7, 2}, {3, 6, 1}, {2, 5, 3}};
    // The product uses this second copy, so the check does not rely on a still holding its input
    // after the inversion.
    Matrix original{{4, 7, 2}, {3, 6, 1}, {2, 5, 3}};
    Matrix inv3(3, 3);
    ASSERT_EQ(InvertMatrix(3, 3, a.get(), inv3.get()), 0u);
    Matrix product(3, 3);
    ASSERT_EQ(MultiplyMatrices(3, 3, original.get(), 3, 3, inv3.get(), 3, 3, product.get()), 0u);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(product.at(i, j), i == j ? 1.0 : 0.0, 1e-12);

    Matrix singular{{1, 2}, {2, 4}};
    // A singular matrix yields the same code as LUDecompose, with 0x8727 in front, while the
    // inversion's argument errors start with 0x8728.
    EXPECT_EQ(InvertMatrix(2, 2, singular.get(), inverse.get()), 0x87270013u);
    Matrix wide{{1, 2, 3}, {4, 5, 6}};
    EXPECT_EQ(InvertMatrix(2, 3, wide.get(), inverse.get()), 0x87280010u);
    EXPECT_EQ(InvertMatrix(0, 0, wide.get(), inverse.get()), 0x87280012u);
    EXPECT_EQ(InvertMatrix(2, 2, wide.get(), nullptr), 0x87280001u);
}

TEST(MultiplyMatrices, DimensionsMustAgree)
{
    Matrix a{{1, 2, 3}, {4, 5, 6}};
    Matrix b{{7, 8}, {9, 10}, {11, 12}};
    Matrix c(2, 2);
    ASSERT_EQ(MultiplyMatrices(2, 3, a.get(), 3, 2, b.get(), 2, 2, c.get()), 0u);
    // Row 0 of a times column 0 of b: 1 * 7 + 2 * 9 + 3 * 11 = 58.
    EXPECT_EQ(c.at(0, 0), 58.0);
    EXPECT_EQ(c.at(0, 1), 64.0);
    EXPECT_EQ(c.at(1, 0), 139.0);
    EXPECT_EQ(c.at(1, 1), 154.0);
    Matrix big(3, 3);
    // The inner sizes agree here but the result is declared 3 x 3 instead of 2 x 2; in the next
    // call the inner sizes 3 and 2 differ.
    EXPECT_EQ(MultiplyMatrices(2, 3, a.get(), 3, 2, b.get(), 3, 3, big.get()), 0x87280014u);
    EXPECT_EQ(MultiplyMatrices(2, 3, a.get(), 2, 3, a.get(), 2, 3, big.get()), 0x87280014u);
    EXPECT_EQ(MultiplyMatrices(2, 3, nullptr, 3, 2, b.get(), 2, 2, c.get()), 0x87280001u);
}

TEST(SolveLinearSystem, SolutionAndUntouchedInput)
{
    // Each row holds the coefficients followed by the right-hand side: 2x + y = 5 and x - y = 1,
    // solved by x = 2, y = 1.
    Matrix system{{2, 1, 5}, {1, -1, 1}};
    double x[2] = {-1, -1};
    ASSERT_EQ(SolveLinearSystem(2, system.get(), x), 0u);
    EXPECT_NEAR(x[0], 2, 1e-12);
    EXPECT_NEAR(x[1], 1, 1e-12);
    EXPECT_EQ(system.at(0, 0), 2.0);
    EXPECT_EQ(system.at(1, 2), 1.0);

    Matrix singular{{1, 2, 3}, {2, 4, 6}};
    // Nonzero beforehand, so the check below can tell that the failing call cleared the result.
    x[0] = x[1] = 7;
    EXPECT_EQ(SolveLinearSystem(2, singular.get(), x), 0x87270013u);
    EXPECT_EQ(x[0], 0.0);   // zeroed before solving
    EXPECT_EQ(SolveLinearSystem(0, system.get(), x), 0x87260002u);
    EXPECT_EQ(SolveLinearSystem(2, nullptr, x), 0x87260001u);
    EXPECT_EQ(SolveLinearSystem(2, system.get(), nullptr), 0x87260001u);
}

}  // namespace

}  // namespace dense_matrix_test
