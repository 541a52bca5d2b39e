#include "kalvix/foundation/maths/matrix4.h"

#include <cmath>
#include <utility>

namespace {

// Shared kernels over a row-major N x N block.

template <int N>
void Multiply(double* result, const double* a, const double* b)
{
    double r[N * N];
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j) {
            double sum = 0.0;
            for (int k = 0; k < N; ++k)
                sum += a[N * i + k] * b[N * k + j];
            r[N * i + j] = sum;
        }
    for (int i = 0; i < N * N; ++i)
        result[i] = r[i];
}

// Premultiplies columns 0 to cols-1 of rows 0 to 2 by the 3 x 3 matrix rot.
template <int N>
void PremultiplyRows(double* m, const double rot[9], int cols)
{
    double rows[3][N];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < cols; ++c)
            rows[r][c] = m[N * r + c];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < cols; ++c)
            m[N * r + c] = rot[3 * r] * rows[0][c] + rot[3 * r + 1] * rows[1][c] + rot[3 * r + 2] * rows[2][c];
}

void AxisRotation(double rot[9], const SVector3& axis, double c, double s)
{
    SVector3 u;
    NormalizeVector(u, axis);
    const double t = 1.0 - c;
    const double x = u.x, y = u.y, z = u.z;
    const double r[9] = {x * x * t + c,     x * y * t + z * s, x * z * t - y * s,
                         x * y * t - z * s, y * y * t + c,     y * z * t + x * s,
                         x * z * t + y * s, y * z * t - x * s, z * z * t + c};
    for (int i = 0; i < 9; ++i)
        rot[i] = r[i];
}

void QuaternionRotation(double rot[9], double x, double y, double z, double w)
{
    const double r[9] = {1 - 2 * y * y - 2 * z * z, 2 * x * y + 2 * w * z,     2 * x * z - 2 * w * y,
                         2 * x * y - 2 * w * z,     1 - 2 * x * x - 2 * z * z, 2 * y * z + 2 * w * x,
                         2 * x * z + 2 * w * y,     2 * y * z - 2 * w * x,     1 - 2 * x * x - 2 * y * y};
    for (int i = 0; i < 9; ++i)
        rot[i] = r[i];
}

void RotationX(double rot[9], double c, double s)
{
    const double r[9] = {1, 0, 0, 0, c, s, 0, -s, c};
    for (int i = 0; i < 9; ++i)
        rot[i] = r[i];
}

void RotationY(double rot[9], double c, double s)
{
    const double r[9] = {c, 0, -s, 0, 1, 0, s, 0, c};
    for (int i = 0; i < 9; ++i)
        rot[i] = r[i];
}

void RotationZ(double rot[9], double c, double s)
{
    const double r[9] = {c, s, 0, -s, c, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i)
        rot[i] = r[i];
}

// The view basis of LookAt: rows (s.x, u.x, f.x), (s.y, u.y, f.y), (s.z, u.z, f.z).
void LookAtBasis(SVector3& s, SVector3& u, SVector3& f, const SVector3& eye, const SVector3& centre,
                 const SVector3& up)
{
    NormalizeVector(f, SVector3(eye.x - centre.x, eye.y - centre.y, eye.z - centre.z));
    NormalizeVector(s, CrossProduct(up, f));
    NormalizeVector(u, CrossProduct(f, s));
}

template <int N>
bool Invert(double* result, const double* m)
{
    double work[N * N];
    double inv[N * N];
    for (int i = 0; i < N * N; ++i) {
        work[i] = m[i];
        inv[i] = (i % (N + 1) == 0) ? 1.0 : 0.0;
    }
    for (int p = 0; p < N; ++p) {
        int pivotRow = p;
        for (int r = p + 1; r < N; ++r)
            if (std::fabs(work[N * r + p]) > std::fabs(work[N * pivotRow + p]))
                pivotRow = r;
        if (pivotRow != p)
            for (int c = 0; c < N; ++c) {
                std::swap(work[N * p + c], work[N * pivotRow + c]);
                std::swap(inv[N * p + c], inv[N * pivotRow + c]);
            }
        const double pivot = work[N * p + p];
        if (pivot == 0.0 || !std::isfinite(pivot))
            return false;
        for (int c = 0; c < N; ++c) {
            work[N * p + c] /= pivot;
            inv[N * p + c] /= pivot;
        }
        for (int i = 0; i < N; ++i) {
            if (i == p)
                continue;
            const double factor = work[N * i + p];
            for (int c = 0; c < N; ++c) {
                work[N * i + c] -= factor * work[N * p + c];
                inv[N * i + c] -= factor * inv[N * p + c];
            }
        }
    }
    for (int i = 0; i < N * N; ++i)
        if (!std::isfinite(inv[i]))
            return false;
    for (int i = 0; i < N * N; ++i)
        result[i] = inv[i];
    return true;
}

double Determinant3(const double* m, int stride)
{
    auto e = [&](int r, int c) { return m[stride * r + c]; };
    return e(0, 0) * (e(1, 1) * e(2, 2) - e(1, 2) * e(2, 1))
         - e(1, 0) * (e(0, 1) * e(2, 2) - e(0, 2) * e(2, 1))
         + e(2, 0) * (e(0, 1) * e(1, 2) - e(0, 2) * e(1, 1));
}

}  // namespace

// ---------------------------------------------------------------------------
// SMatrix4

SMatrix4::SMatrix4(const SVector4& r0, const SVector4& r1, const SVector4& r2, const SVector4& r3)
{
    const SVector4* rows[4] = {&r0, &r1, &r2, &r3};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[4 * r + c] = (*rows[r])[c];
}

SMatrix4::SMatrix4(double m00, double m01, double m02, double m03, double m10, double m11, double m12,
                   double m13, double m20, double m21, double m22, double m23, double m30, double m31,
                   double m32, double m33)
    : m{m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33}
{
}

SMatrix4& SMatrix4::operator=(const SMatrix4& other)
{
    if (this != &other)
        for (int i = 0; i < 16; ++i)
            m[i] = other.m[i];
    return *this;
}

void SMatrix4::SetIdentity()
{
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0 : 0.0;
}

void SMatrix4::Fill(double value)
{
    for (double& e : m)
        e = value;
}

void SMatrix4::MultiplyBy(const SMatrix4& b)
{
    Multiply<4>(m, m, b.m);
}

void SMatrix4::Add(const SMatrix4& b)
{
    for (int i = 0; i < 16; ++i)
        m[i] += b.m[i];
}

void SMatrix4::Subtract(const SMatrix4& b)
{
    for (int i = 0; i < 16; ++i)
        m[i] -= b.m[i];
}

void SMatrix4::Scale(double s)
{
    for (double& e : m)
        e *= s;
}

void SMatrix4::Divide(double s)
{
    for (double& e : m)
        e /= s;
}

void SMatrix4::ScaleUpper3x3(double s)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[4 * r + c] *= s;
}

void SMatrix4::ScaleRows(const SVector3& v)
{
    ScaleRows(v.x, v.y, v.z);
}

void SMatrix4::ScaleRows(double sx, double sy, double sz)
{
    const double f[3] = {sx, sy, sz};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[4 * r + c] *= f[r];
}

void SMatrix4::Translate(const SVector3& v)
{
    Translate(v.x, v.y, v.z);
}

void SMatrix4::Translate(double tx, double ty, double tz)
{
    for (int c = 0; c < 3; ++c)
        m[12 + c] += tx * m[c] + ty * m[4 + c] + tz * m[8 + c];
}

void SMatrix4::NegateThirdRow()
{
    for (int c = 0; c < 3; ++c)
        m[8 + c] = -m[8 + c];
}

void SMatrix4::RotateX(double angle) { RotateX(std::cos(angle), std::sin(angle)); }
void SMatrix4::RotateY(double angle) { RotateY(std::cos(angle), std::sin(angle)); }
void SMatrix4::RotateZ(double angle) { RotateZ(std::cos(angle), std::sin(angle)); }

void SMatrix4::RotateX(double cosine, double sine)
{
    double rot[9];
    RotationX(rot, cosine, sine);
    PremultiplyRows<4>(m, rot, 3);
}

void SMatrix4::RotateY(double cosine, double sine)
{
    double rot[9];
    RotationY(rot, cosine, sine);
    PremultiplyRows<4>(m, rot, 3);
}

void SMatrix4::RotateZ(double cosine, double sine)
{
    double rot[9];
    RotationZ(rot, cosine, sine);
    PremultiplyRows<4>(m, rot, 3);
}

void SMatrix4::RotateAboutAxis(const SVector3& axis, double angle)
{
    RotateAboutAxis(axis, std::cos(angle), std::sin(angle));
}

void SMatrix4::RotateAboutAxis(const SVector3& axis, double cosine, double sine)
{
    double rot[9];
    AxisRotation(rot, axis, cosine, sine);
    PremultiplyRows<4>(m, rot, 3);
}

void SMatrix4::RotateByQuaternion(const SQuaternion& q)
{
    double rot[9];
    QuaternionRotation(rot, q.x, q.y, q.z, q.w);
    PremultiplyRows<4>(m, rot, 3);
}

void SMatrix4::LookAt(const SVector3& eye, const SVector3& centre, const SVector3& up)
{
    SVector3 s, u, f;
    LookAtBasis(s, u, f, eye, centre, up);
    const SMatrix4 view(s.x, u.x, f.x, 0.0,
                        s.y, u.y, f.y, 0.0,
                        s.z, u.z, f.z, 0.0,
                        -DotProduct(s, eye), -DotProduct(u, eye), -DotProduct(f, eye), 1.0);
    MultiplyBy(view);
}

void MultiplyMatrix4(SMatrix4& result, const SMatrix4& a, const SMatrix4& b)
{
    Multiply<4>(result.m, a.m, b.m);
}

void AddMatrix4(SMatrix4& result, const SMatrix4& a, const SMatrix4& b)
{
    for (int i = 0; i < 16; ++i)
        result.m[i] = a.m[i] + b.m[i];
}

void SubtractMatrix4(SMatrix4& result, const SMatrix4& a, const SMatrix4& b)
{
    for (int i = 0; i < 16; ++i)
        result.m[i] = a.m[i] - b.m[i];
}

void NegateMatrix4(SMatrix4& result, const SMatrix4& a)
{
    for (int i = 0; i < 16; ++i)
        result.m[i] = -a.m[i];
}

void ScaleMatrix4(SMatrix4& result, const SMatrix4& m, double s)
{
    for (int i = 0; i < 16; ++i)
        result.m[i] = (i % 4 == 3) ? m.m[i] : m.m[i] * s;
}

void ScaleMatrix4(SMatrix4& result, double s, const SMatrix4& m)
{
    ScaleMatrix4(result, m, s);
}

void DivideMatrix4(SMatrix4& result, const SMatrix4& m, double s)
{
    for (int i = 0; i < 16; ++i)
        result.m[i] = (i % 4 == 3) ? m.m[i] : m.m[i] / s;
}

void DivideScalarByMatrix4(SMatrix4& result, double s, const SMatrix4& m)
{
    for (int i = 0; i < 16; ++i)
        result.m[i] = (i % 4 == 3) ? m.m[i] : s / m.m[i];
}

void TransformRowVector(SVector4& result, const SVector4& v, const SMatrix4& m)
{
    SVector4 r;
    for (int c = 0; c < 4; ++c)
        r[c] = v.x * m(0, c) + v.y * m(1, c) + v.z * m(2, c) + v.w * m(3, c);
    result = r;
}

void TransformColumnVector(SVector4& result, const SMatrix4& m, const SVector4& v)
{
    SVector4 r;
    for (int row = 0; row < 4; ++row)
        r[row] = m(row, 0) * v.x + m(row, 1) * v.y + m(row, 2) * v.z + m(row, 3) * v.w;
    result = r;
}

void TransformPointRow(SVector3& result, const SVector3& p, const SMatrix4& m)
{
    const SVector3 r(p.x * m(0, 0) + p.y * m(1, 0) + p.z * m(2, 0) + m(3, 0),
                     p.x * m(0, 1) + p.y * m(1, 1) + p.z * m(2, 1) + m(3, 1),
                     p.x * m(0, 2) + p.y * m(1, 2) + p.z * m(2, 2) + m(3, 2));
    result = r;
}

void TransformPointColumn(SVector3& result, const SMatrix4& m, const SVector3& p)
{
    const SVector3 r(m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3),
                     m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3),
                     m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z + m(2, 3));
    result = r;
}

double Matrix4Determinant(const SMatrix4& m)
{
    // Cofactor expansion along the first column.
    double det = 0.0;
    for (int r = 0; r < 4; ++r) {
        double minor[9];
        int k = 0;
        for (int i = 0; i < 4; ++i) {
            if (i == r)
                continue;
            for (int j = 1; j < 4; ++j)
                minor[k++] = m(i, j);
        }
        const double term = m(r, 0) * Determinant3(minor, 3);
        det += (r % 2 == 0) ? term : -term;
    }
    return det;
}

void TransposeMatrix4(SMatrix4& result, const SMatrix4& m)
{
    SMatrix4 t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t(c, r) = m(r, c);
    result = t;
}

bool InvertMatrix4(SMatrix4& result, const SMatrix4& m)
{
    return Invert<4>(result.m, m.m);
}

void QuaternionFromMatrix(SQuaternion& result, const SMatrix4& m)
{
    const double t = m(0, 0) + m(1, 1) + m(2, 2);
    if (t > 0) {
        const double s = std::sqrt(t + 1.0);
        const double s2 = 0.5 / s;
        result = SQuaternion((m(2, 1) - m(1, 2)) * s2, (m(0, 2) - m(2, 0)) * s2, (m(1, 0) - m(0, 1)) * s2,
                             s / 2);
        return;
    }
    int i = 0;
    if (m(1, 1) > m(0, 0))
        i = 1;
    if (m(2, 2) > m(i, i))
        i = 2;
    const int j = (i + 1) % 3;
    const int k = (j + 1) % 3;
    const double s = std::sqrt(m(i, i) - (m(j, j) + m(k, k)) + 1.0);
    double q[3];
    q[i] = s / 2;
    const double s2 = (s != 0.0) ? 0.5 / s : 0.0;
    q[j] = (m(i, j) + m(j, i)) * s2;
    q[k] = (m(i, k) + m(k, i)) * s2;
    result = SQuaternion(q[0], q[1], q[2], (m(k, j) - m(j, k)) * s2);
}

// ---------------------------------------------------------------------------
// SMatrix3

SMatrix3::SMatrix3(const SVector3& r0, const SVector3& r1, const SVector3& r2)
    : m{r0.x, r0.y, r0.z, r1.x, r1.y, r1.z, r2.x, r2.y, r2.z}
{
}

SMatrix3::SMatrix3(double m00, double m01, double m02, double m10, double m11, double m12, double m20,
                   double m21, double m22)
    : m{m00, m01, m02, m10, m11, m12, m20, m21, m22}
{
}

SMatrix3& SMatrix3::operator=(const SMatrix3& other)
{
    if (this != &other)
        for (int i = 0; i < 9; ++i)
            m[i] = other.m[i];
    return *this;
}

void SMatrix3::SetIdentity()
{
    for (int i = 0; i < 9; ++i)
        m[i] = (i % 4 == 0) ? 1.0 : 0.0;
}

void SMatrix3::Fill(double value)
{
    for (double& e : m)
        e = value;
}

void SMatrix3::MultiplyBy(const SMatrix3& b)
{
    Multiply<3>(m, m, b.m);
}

void SMatrix3::Add(const SMatrix3& b)
{
    for (int i = 0; i < 9; ++i)
        m[i] += b.m[i];
}

void SMatrix3::Subtract(const SMatrix3& b)
{
    for (int i = 0; i < 9; ++i)
        m[i] -= b.m[i];
}

void SMatrix3::Scale(double s)
{
    for (double& e : m)
        e *= s;
}

void SMatrix3::Divide(double s)
{
    for (double& e : m)
        e /= s;
}

void SMatrix3::ScaleRows(const SVector3& v)
{
    ScaleRows(v.x, v.y, v.z);
}

void SMatrix3::ScaleRows(double sx, double sy, double sz)
{
    const double f[3] = {sx, sy, sz};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[3 * r + c] *= f[r];
}

void SMatrix3::NegateThirdRow()
{
    for (int c = 0; c < 3; ++c)
        m[6 + c] = -m[6 + c];
}

void SMatrix3::RotateX(double angle) { RotateX(std::cos(angle), std::sin(angle)); }
void SMatrix3::RotateY(double angle) { RotateY(std::cos(angle), std::sin(angle)); }
void SMatrix3::RotateZ(double angle) { RotateZ(std::cos(angle), std::sin(angle)); }

void SMatrix3::RotateX(double cosine, double sine)
{
    double rot[9];
    RotationX(rot, cosine, sine);
    PremultiplyRows<3>(m, rot, 3);
}

void SMatrix3::RotateY(double cosine, double sine)
{
    double rot[9];
    RotationY(rot, cosine, sine);
    PremultiplyRows<3>(m, rot, 3);
}

void SMatrix3::RotateZ(double cosine, double sine)
{
    double rot[9];
    RotationZ(rot, cosine, sine);
    PremultiplyRows<3>(m, rot, 3);
}

void SMatrix3::RotateAboutAxis(const SVector3& axis, double angle)
{
    RotateAboutAxis(axis, std::cos(angle), std::sin(angle));
}

void SMatrix3::RotateAboutAxis(const SVector3& axis, double cosine, double sine)
{
    double rot[9];
    AxisRotation(rot, axis, cosine, sine);
    PremultiplyRows<3>(m, rot, 3);
}

void SMatrix3::RotateByVector(const SVector3& v)
{
    double rot[9];
    QuaternionRotation(rot, v.x, v.y, v.z, 0.0);
    PremultiplyRows<3>(m, rot, 3);
}

void SMatrix3::LookAt(const SVector3& eye, const SVector3& centre, const SVector3& up)
{
    SVector3 s, u, f;
    LookAtBasis(s, u, f, eye, centre, up);
    const SMatrix3 view(s.x, u.x, f.x, s.y, u.y, f.y, s.z, u.z, f.z);
    MultiplyBy(view);
}

void MultiplyMatrix3(SMatrix3& result, const SMatrix3& a, const SMatrix3& b)
{
    Multiply<3>(result.m, a.m, b.m);
}

void AddMatrix3(SMatrix3& result, const SMatrix3& a, const SMatrix3& b)
{
    for (int i = 0; i < 9; ++i)
        result.m[i] = a.m[i] + b.m[i];
}

void SubtractMatrix3(SMatrix3& result, const SMatrix3& a, const SMatrix3& b)
{
    for (int i = 0; i < 9; ++i)
        result.m[i] = a.m[i] - b.m[i];
}

void NegateMatrix3(SMatrix3& result, const SMatrix3& a)
{
    for (int i = 0; i < 9; ++i)
        result.m[i] = -a.m[i];
}

void ScaleMatrix3(SMatrix3& result, const SMatrix3& m, double s)
{
    for (int i = 0; i < 9; ++i)
        result.m[i] = m.m[i] * s;
}

void ScaleMatrix3(SMatrix3& result, double s, const SMatrix3& m)
{
    ScaleMatrix3(result, m, s);
}

void DivideMatrix3(SMatrix3& result, const SMatrix3& m, double s)
{
    for (int i = 0; i < 9; ++i)
        result.m[i] = m.m[i] / s;
}

void DivideScalarByMatrix3(SMatrix3& result, double s, const SMatrix3& m)
{
    for (int i = 0; i < 9; ++i)
        result.m[i] = s / m.m[i];
}

void TransposeMatrix3(SMatrix3& result, const SMatrix3& m)
{
    SMatrix3 t;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            t(c, r) = m(r, c);
    result = t;
}

double Matrix3Determinant(const SMatrix3& m)
{
    return Determinant3(m.m, 3);
}

bool InvertMatrix3(SMatrix3& result, const SMatrix3& m)
{
    return Invert<3>(result.m, m.m);
}

void TransformRowVector3(SVector3& result, const SVector3& v, const SMatrix3& m)
{
    const SVector3 r(v.x * m(0, 0) + v.y * m(1, 0) + v.z * m(2, 0),
                     v.x * m(0, 1) + v.y * m(1, 1) + v.z * m(2, 1),
                     v.x * m(0, 2) + v.y * m(1, 2) + v.z * m(2, 2));
    result = r;
}

void TransformColumnVector3(SVector3& result, const SMatrix3& m, const SVector3& v)
{
    const SVector3 r(m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z,
                     m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z,
                     m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z);
    result = r;
}
