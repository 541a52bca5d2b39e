/*
 * Checks the vector, quaternion, matrix, plane and degree-table routines against hand-worked
 * results and against each other. Small helpers compare vectors, quaternions and matrices element
 * by element within a tolerance, and the tests share no changing state, so they can run in any
 * order. Output variables often start with odd values, so that a result can only come from the
 * call under test. Several cases pin conventions that callers depend on: row against column
 * vectors, radians in but degrees out, and column 3 left out of some scalar operations.
 */
#include "kalvix/foundation/maths/degree_table.h"
#include "kalvix/foundation/maths/matrix4.h"
#include "kalvix/foundation/maths/plane.h"
#include "kalvix/foundation/maths/vector3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace matrix4_test {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEps = 1e-12;

// A tolerance of 0 is allowed and demands equal values, since EXPECT_NEAR accepts a difference up
// to and including the bound.
void ExpectVector(const SVector3& v, double x, double y, double z, double eps = kEps)
{
    EXPECT_NEAR(v.x, x, eps);
    EXPECT_NEAR(v.y, y, eps);
    EXPECT_NEAR(v.z, z, eps);
}

void ExpectQuaternion(const SQuaternion& q, double x, double y, double z, double w, double eps = kEps)
{
    EXPECT_NEAR(q.x, x, eps);
    EXPECT_NEAR(q.y, y, eps);
    EXPECT_NEAR(q.z, z, eps);
    EXPECT_NEAR(q.w, w, eps);
}

// Works for both matrix sizes because the element count comes from sizeof, which needs m to be a
// true array; with a pointer member the count would be wrong.
template <typename M>
void ExpectMatrixNear(const M& a, const M& b, double eps = 1e-12)
{
    constexpr int size = sizeof(a.m) / sizeof(a.m[0]);
    for (int i = 0; i < size; ++i)
        EXPECT_NEAR(a.m[i], b.m[i], eps) << "element " << i;
}

// Invertible (determinant -117), with nonzero entries in row 3 and column 3, so an operation that
// wrongly mixes those into the rest, or changes them, shows up.
SMatrix4 SampleMatrix4()
{
    return SMatrix4(2, 1, 0, 3,
                    1, 3, 2, 0,
                    0, 2, 4, 1,
                    5, 0, 1, 2);
}

TEST(Vectors, NormalizeAndColours)
{
    SVector3 n(9, 9, 9);
    // A length of 1e-41 counts as zero: the result is the zero vector, not (0, 0, 1), and it
    // replaces the 9s.
    NormalizeVector(n, SVector3(0, 0, 1e-41));
    ExpectVector(n, 0, 0, 0);
    NormalizeVector(n, SVector3(3, 4, 0));
    ExpectVector(n, 0.6, 0.8, 0);

    // Red sits in the lowest byte and green in the next. Channels are truncated, not rounded: 0.5
    // * 255 = 127.5 becomes 127.
    EXPECT_EQ(VectorToColour(SVector3(1, 0.5, 0)), 255u + 127u * 256u);
    // Blue in the third byte; each channel scaled in single precision.
    const SVector3 c = ColourToVector(0x00FF8000u);
    EXPECT_EQ(c.x, 0.0);
    // Compared exactly, so the conversion must multiply by the float reciprocal and widen
    // afterwards; 128 / 255 worked out in double would differ in the low bits.
    EXPECT_EQ(c.y, static_cast<double>(128.0f * (1.0f / 255.0f)));
    EXPECT_EQ(c.z, static_cast<double>(255.0f * (1.0f / 255.0f)));
    SVector3 assigned;
    assigned = 0x00FF8000u;
    ExpectVector(assigned, c.x, c.y, c.z, 0);

    SVector3 hi, lo;
    MaxComponents(hi, SVector3(1, 5, -2), SVector3(3, -1, -4));
    MinComponents(lo, SVector3(1, 5, -2), SVector3(3, -1, -4));
    ExpectVector(hi, 3, 5, -2);
    ExpectVector(lo, 1, -1, -4);
}

TEST(Quaternions, InverseConjugateAndProduct)
{
    SQuaternion inv;
    // The inverse is the conjugate over the squared length: 2 / 4 = 0.5. Dividing by the length
    // alone would give 1.
    InvertQuaternion(inv, SQuaternion(0, 0, 0, 2));
    ExpectQuaternion(inv, 0, 0, 0, 0.5);

    const SQuaternion q(1, -2, 3, 4);
    InvertQuaternion(inv, q);
    SQuaternion product;
    MultiplyQuaternions(product, q, inv);
    ExpectQuaternion(product, 0, 0, 0, 1);

    SQuaternion conj;
    ConjugateQuaternion(conj, q);
    ExpectQuaternion(conj, -1, 2, -3, 4);

    // i * j = k
    MultiplyQuaternions(product, SQuaternion(1, 0, 0, 0), SQuaternion(0, 1, 0, 0));
    ExpectQuaternion(product, 0, 0, 1, 0);
}

TEST(Quaternions, AxisAngleRoundTrip)
{
    // The expected angle is in degrees, although QuaternionFromAxisAngle takes radians. The axis
    // (0, 0, 2) must come back with length 1, and a quaternion that is not of unit length yields a
    // zero axis and a zero angle.
    struct Case {
        SQuaternion q;
        double ax, ay, az, angle;
    } cases[] = {
        {SQuaternion(0, 0, 0, 1), 1, 0, 0, 0},       // identity: x axis, no angle
        {SQuaternion(0, 0, 0, 2), 0, 0, 0, 0},       // not of unit length
        {QuaternionFromAxisAngle(SVector3(0, 0, 2), kPi / 2), 0, 0, 1, 90},
        {QuaternionFromAxisAngle(SVector3(0, 1, 0), kPi / 3), 0, 1, 0, 60},
    };
    for (const Case& c : cases) {
        SVector3 axis(7, 7, 7);
        double angle = -1;
        QuaternionToAxisAngle(c.q, axis, angle);
        ExpectVector(axis, c.ax, c.ay, c.az, 1e-12);
        EXPECT_NEAR(angle, c.angle, 1e-9);
    }
}

TEST(Quaternions, SlerpEndsAndShorterArc)
{
    const SQuaternion p = QuaternionFromAxisAngle(SVector3(0, 0, 1), 0.0);
    const SQuaternion q = QuaternionFromAxisAngle(SVector3(0, 0, 1), kPi / 2);
    SQuaternion r;
    SlerpQuaternions(r, p, q, 0.0);
    ExpectQuaternion(r, p.x, p.y, p.z, p.w);
    // Equal ends have no angle between them, where the usual division by its sine would be 0 / 0;
    // the result must still be q.
    SlerpQuaternions(r, q, q, 0.37);
    ExpectQuaternion(r, q.x, q.y, q.z, q.w, 1e-9);

    const SQuaternion half = QuaternionFromAxisAngle(SVector3(0, 0, 1), kPi / 4);
    SlerpQuaternions(r, p, q, 0.5);
    ExpectQuaternion(r, half.x, half.y, half.z, half.w, 1e-12);
    // -q is the same rotation; the slerp still takes the short way.
    SlerpQuaternions(r, p, SQuaternion(-q.x, -q.y, -q.z, -q.w), 0.5);
    ExpectQuaternion(r, half.x, half.y, half.z, half.w, 1e-12);
}

TEST(Quaternions, AxisDirection)
{
    double elevation = 1, azimuth = 1;
    QuaternionToAxisDirection(SQuaternion(0, 0, 0, 1), elevation, azimuth);
    EXPECT_NEAR(elevation, 0, kEps);
    EXPECT_NEAR(azimuth, 0, kEps);
    // Half-turn about -x: pointing along -x gives azimuth 270.
    QuaternionToAxisDirection(SQuaternion(-1, 0, 0, 0), elevation, azimuth);
    EXPECT_NEAR(elevation, 0, kEps);
    EXPECT_NEAR(azimuth, 270, 1e-9);
}

TEST(Matrix4, ThreeRotationFormsAgree)
{
    const SVector3 axes[] = {SVector3(1, 0, 0), SVector3(0, 1, 0), SVector3(0, 0, 1)};
    const double angle = 0.7;
    for (int a = 0; a < 3; ++a) {
        SMatrix4 byAxis = SampleMatrix4();
        SMatrix4 byGeneral = SampleMatrix4();
        SMatrix4 byQuaternion = SampleMatrix4();
        if (a == 0)
            byAxis.RotateX(angle);
        else if (a == 1)
            byAxis.RotateY(angle);
        else
            byAxis.RotateZ(angle);
        // The axis is passed with length 3, so agreement with the single-axis forms also shows
        // that the general form normalises it.
        byGeneral.RotateAboutAxis(SVector3(axes[a].x * 3, axes[a].y * 3, axes[a].z * 3), angle);
        byQuaternion.RotateByQuaternion(QuaternionFromAxisAngle(axes[a], angle));
        ExpectMatrixNear(byAxis, byGeneral);
        ExpectMatrixNear(byAxis, byQuaternion);
        // Column 3 and row 3 are never touched by a rotation.
        for (int r = 0; r < 4; ++r)
            EXPECT_EQ(byAxis(r, 3), SampleMatrix4()(r, 3));
        // A full 4 x 4 product would fail one of these two checks: multiplying from the left mixes
        // the sample's column 3, from the right its row 3.
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(byAxis(3, c), SampleMatrix4()(3, c));
    }

    // A quarter turn about z carries the x axis onto the y axis (row vectors).
    SMatrix4 m;
    m.SetIdentity();
    m.RotateZ(kPi / 2);
    SVector3 p;
    TransformPointRow(p, SVector3(1, 0, 0), m);
    ExpectVector(p, 0, 1, 0);

    // The quaternion is read with column vectors (m times v), which turn the
    // other way: a quarter turn about -z.
    SQuaternion back;
    QuaternionFromMatrix(back, m);
    const SQuaternion expected = QuaternionFromAxisAngle(SVector3(0, 0, -1), kPi / 2);
    ExpectQuaternion(back, expected.x, expected.y, expected.z, expected.w, 1e-12);
}

TEST(Matrix4, QuaternionFromMatrixWithoutPositiveTrace)
{
    // Half-turns have trace -1 and take the branch by largest diagonal.
    const SVector3 axes[] = {SVector3(1, 0, 0), SVector3(0, 1, 0), SVector3(0, 0, 1)};
    for (const SVector3& axis : axes) {
        SMatrix4 m;
        m.SetIdentity();
        m.RotateAboutAxis(axis, kPi);
        SQuaternion q;
        QuaternionFromMatrix(q, m);
        // q and -q are the same rotation, and with w at 0 nothing fixes the sign. One component is
        // near 1 or -1 and the others near 0, so the sum carries its sign: (0, -1, 0, 0) gives -1
        // and is compared with (0, -1, 0).
        const double sign = (q.x + q.y + q.z) < 0 ? -1.0 : 1.0;
        ExpectQuaternion(q, sign * axis.x, sign * axis.y, sign * axis.z, 0.0, 1e-12);
    }
}

TEST(Matrix4, ScalarFormsAndTranslation)
{
    const SMatrix4 a = SampleMatrix4();
    SMatrix4 scaled;
    ScaleMatrix4(scaled, a, 2);
    SMatrix4 all = a;
    all.Scale(2);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(all(r, c), 2 * a(r, c));
            // The free function leaves column 3 as in the source, while the member Scale
            // multiplies all sixteen elements.
            EXPECT_EQ(scaled(r, c), c == 3 ? a(r, c) : 2 * a(r, c));
        }
    SMatrix4 divided;
    // SMatrix4(3.0) fills the matrix with 3, so 12 / 3 = 4 outside column 3, which again keeps its
    // source value.
    DivideScalarByMatrix4(divided, 12, SMatrix4(3.0));
    EXPECT_EQ(divided(1, 2), 4.0);
    EXPECT_EQ(divided(1, 3), 3.0);

    SMatrix4 t;
    t.SetIdentity();
    t.Translate(1, 2, 3);
    // Called after Translate, yet it acts on the point first, because the translation in row 3 is
    // not scaled: (1, 1, 1) becomes (2, 2, 2), then (3, 4, 5). Scaling the translation too would
    // give (4, 6, 8).
    t.ScaleRows(2, 2, 2);
    SVector3 p;
    TransformPointRow(p, SVector3(1, 1, 1), t);
    ExpectVector(p, 3, 4, 5);
    SMatrix4 tt;
    // Transposing the matrix and moving the vector to the other side gives the same point, which
    // ties the row and column forms together.
    TransposeMatrix4(tt, t);
    TransformPointColumn(p, tt, SVector3(1, 1, 1));
    ExpectVector(p, 3, 4, 5);
}

TEST(Matrix4, DeterminantAndInverse)
{
    const SMatrix4 a = SampleMatrix4();
    SMatrix4 b = a;
    b.RotateX(0.3);
    b.Translate(1, -2, 0.5);
    SMatrix4 ab;
    MultiplyMatrix4(ab, a, b);
    EXPECT_NEAR(Matrix4Determinant(ab), Matrix4Determinant(a) * Matrix4Determinant(b), 1e-8);
    EXPECT_NEAR(Matrix4Determinant(SMatrix4(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 5)), 120, 0);
    // Exchanging two rows flips the sign.
    EXPECT_NEAR(Matrix4Determinant(SMatrix4(0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)), -1, 0);

    SMatrix4 inverse;
    // ASSERT rather than EXPECT, since the product below means nothing without an inverse.
    ASSERT_TRUE(InvertMatrix4(inverse, a));
    SMatrix4 product;
    MultiplyMatrix4(product, a, inverse);
    SMatrix4 identity;
    identity.SetIdentity();
    ExpectMatrixNear(product, identity, 1e-12);
}

TEST(Matrix4, SingularInverseFailsAndKeepsOutput)
{
    // A zero first column (and a rank-deficient matrix) must not produce
    // infinities or NaNs in the caller's matrix.
    const SMatrix4 zeroColumn(0, 1, 2, 3, 0, 5, 6, 7, 0, 9, 10, 11, 0, 13, 14, 16);
    // Row 1 is twice row 0, so the matrix is singular although no column is zero.
    const SMatrix4 dependentRows(1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 1, 5, 0, 2, 1);
    for (const SMatrix4& m : {zeroColumn, dependentRows}) {
        // The fill of 7 reveals any element written before the failure is noticed.
        SMatrix4 result(7.0);
        EXPECT_FALSE(InvertMatrix4(result, m));
        for (double e : result.m)
            EXPECT_EQ(e, 7.0);
    }
    SMatrix3 result3(7.0);
    EXPECT_FALSE(InvertMatrix3(result3, SMatrix3(0, 1, 2, 0, 3, 4, 0, 5, 6)));
    for (double e : result3.m)
        EXPECT_EQ(e, 7.0);
}

TEST(Matrix4, LookAtPutsEyeAtOriginFacingCentre)
{
    const SVector3 eye(3, 4, 5);
    const SVector3 centre(1, 1, 1);
    SMatrix4 view;
    view.SetIdentity();
    view.LookAt(eye, centre, SVector3(0, 1, 0));
    SVector3 p;
    TransformPointRow(p, eye, view);
    ExpectVector(p, 0, 0, 0, 1e-12);
    // The view looks along -z, so the centre lands at minus its distance from the eye: the offset
    // (2, 3, 4) gives -sqrt(29).
    TransformPointRow(p, centre, view);
    ExpectVector(p, 0, 0, -std::sqrt(4.0 + 9.0 + 16.0), 1e-12);
    // Column 3 stays as it was.
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(view(r, 3), r == 3 ? 1.0 : 0.0);
}

TEST(Matrix3, InverseRotationAndScalarForms)
{
    const SMatrix3 a(2, 1, 0, 1, 3, 2, 0, 2, 4);
    SMatrix3 inverse;
    ASSERT_TRUE(InvertMatrix3(inverse, a));
    SMatrix3 product;
    MultiplyMatrix3(product, inverse, a);
    SMatrix3 identity;
    identity.SetIdentity();
    ExpectMatrixNear(product, identity, 1e-12);
    EXPECT_NEAR(Matrix3Determinant(a), 2 * (12 - 4) - 1 * (4 - 0), 1e-12);

    // Unlike the 4 x 4 form, scalar operations cover all nine elements.
    SMatrix3 scaled;
    ScaleMatrix3(scaled, a, 2);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(scaled.m[i], 2 * a.m[i]);

    SMatrix3 r;
    r.SetIdentity();
    r.RotateZ(kPi / 2);
    SVector3 v;
    TransformRowVector3(v, SVector3(1, 0, 0), r);
    ExpectVector(v, 0, 1, 0);
    // The same matrix turns a column vector the opposite way, so the two forms are not
    // interchangeable.
    TransformColumnVector3(v, r, SVector3(1, 0, 0));
    ExpectVector(v, 0, -1, 0);

    // Rotation by a pure unit quaternion along z: a half-turn about z.
    SMatrix3 h;
    h.SetIdentity();
    h.RotateByVector(SVector3(0, 0, 1));
    ExpectMatrixNear(h, SMatrix3(-1, 0, 0, 0, -1, 0, 0, 0, 1));
}

TEST(Plane, IntersectionAndSide)
{
    CPlane plane;
    plane.SetNormal(0, 0, 3);
    // The plane is normal · p + d = 0 with the normal brought to unit length, hence z = 2. Keeping
    // the length of 3 would put it at z = 2/3.
    plane.SetD(-2);
    SVector3 hit;
    plane.IntersectLine(0, 0, 5, 0, 0, -1, hit);
    ExpectVector(hit, 0, 0, 2);
    EXPECT_TRUE(plane.IsAbove(0, 0, 2.5));
    EXPECT_FALSE(plane.IsAbove(0, 0, 1.5));

    // A plane through three points, from the cross product of two edges.
    plane.SetNormalFromCross(1, 0, 0, 0, 1, 0);
    // d is worked out from the current normal, so the normal must be set first: (0, 0, 1) and z =
    // 7 give -7.
    plane.SetDThroughPoint(4, 4, 7);
    double a, b, c;
    plane.GetNormal(a, b, c);
    EXPECT_EQ(c, 1.0);
    EXPECT_EQ(plane.GetD(), -7.0);
    double x, y, z;
    // The second triple is a direction, not a second point: (1, 2, 0) + 7 * (1, 1, 1) = (8, 9, 7).
    plane.IntersectLine(1, 2, 0, 1, 1, 1, x, y, z);
    EXPECT_NEAR(x, 8, kEps);
    EXPECT_NEAR(y, 9, kEps);
    EXPECT_NEAR(z, 7, kEps);
}

TEST(DegreeTables, TruncationAndWrapping)
{
    // Angles are cut towards zero to whole degrees, then wrapped into 0 to 359. So -0.5 gives
    // entry 0, not 359, while -361 gives 359; 0.5 radians is 28.6 degrees and gives 28.
    struct Case {
        double angle;
        bool radians;
        int entry;
    } cases[] = {
        {90.7, false, 90}, {-90, false, 270}, {720, false, 0}, {-0.5, false, 0},
        {359.9, false, 359}, {-361, false, 359}, {0.5, true, 28},
    };
    for (const Case& c : cases) {
        // Exact equality makes the way the radians are formed matter: dividing by this constant
        // and multiplying by its reciprocal can differ in the last bit.
        EXPECT_EQ(CosDegrees(c.angle, c.radians), std::cos(c.entry / 57.29577951308232)) << c.angle;
        EXPECT_EQ(SinDegrees(c.angle, c.radians), std::sin(c.entry / 57.29577951308232)) << c.angle;
    }
    // Exactly 0 because 720 wraps to entry 0 before the sine is taken; the sine of 4 pi in double
    // is not quite 0.
    EXPECT_EQ(SinDegrees(720, false), 0.0);
}

}  // namespace

}  // namespace matrix4_test
