// Fixed-size 4 x 4 and 3 x 3 matrices of doubles, row-major: element (r, c)
// of an SMatrix4 is m[4r + c], of an SMatrix3 m[3r + c].
//
// Rotations and row scalings act on the rows (they premultiply); LookAt
// postmultiplies. For row vectors, row 3 of a 4 x 4 matrix is the translation;
// for column vectors, column 3 is.
#pragma once

#include "kalvix/foundation/maths/vector3.h"

struct SMatrix4
{
    double m[16];

    SMatrix4() { SetZero(); }
    SMatrix4(const SMatrix4& other) = default;
    SMatrix4(const SVector4& r0, const SVector4& r1, const SVector4& r2, const SVector4& r3);
    explicit SMatrix4(double value) { Fill(value); }
    SMatrix4(double m00, double m01, double m02, double m03,
             double m10, double m11, double m12, double m13,
             double m20, double m21, double m22, double m23,
             double m30, double m31, double m32, double m33);
    SMatrix4& operator=(const SMatrix4& other);

    double& operator()(int r, int c) { return m[4 * r + c]; }
    double operator()(int r, int c) const { return m[4 * r + c]; }

    void SetZero() { Fill(0.0); }
    void SetIdentity();
    void Fill(double value);

    void MultiplyBy(const SMatrix4& b);     // this = this * b
    void Add(const SMatrix4& b);
    void Subtract(const SMatrix4& b);
    void Scale(double s);                   // all sixteen elements
    void Divide(double s);                  // all sixteen elements
    void ScaleUpper3x3(double s);
    void ScaleRows(const SVector3& v);
    void ScaleRows(double sx, double sy, double sz);
    void Translate(const SVector3& v);
    void Translate(double tx, double ty, double tz);
    void NegateThirdRow();

    void RotateX(double angle);
    void RotateX(double cosine, double sine);
    void RotateY(double angle);
    void RotateY(double cosine, double sine);
    void RotateZ(double angle);
    void RotateZ(double cosine, double sine);
    void RotateAboutAxis(const SVector3& axis, double angle);
    void RotateAboutAxis(const SVector3& axis, double cosine, double sine);
    void RotateByQuaternion(const SQuaternion& q);
    void LookAt(const SVector3& eye, const SVector3& centre, const SVector3& up);
};

struct SMatrix3
{
    double m[9];

    SMatrix3() { SetZero(); }
    SMatrix3(const SMatrix3& other) = default;
    SMatrix3(const SVector3& r0, const SVector3& r1, const SVector3& r2);
    explicit SMatrix3(double value) { Fill(value); }
    SMatrix3(double m00, double m01, double m02,
             double m10, double m11, double m12,
             double m20, double m21, double m22);
    SMatrix3& operator=(const SMatrix3& other);

    double& operator()(int r, int c) { return m[3 * r + c]; }
    double operator()(int r, int c) const { return m[3 * r + c]; }

    void SetZero() { Fill(0.0); }
    void SetIdentity();
    void Fill(double value);

    void MultiplyBy(const SMatrix3& b);
    void Add(const SMatrix3& b);
    void Subtract(const SMatrix3& b);
    void Scale(double s);
    void Divide(double s);
    void ScaleRows(const SVector3& v);
    void ScaleRows(double sx, double sy, double sz);
    void NegateThirdRow();

    void RotateX(double angle);
    void RotateX(double cosine, double sine);
    void RotateY(double angle);
    void RotateY(double cosine, double sine);
    void RotateZ(double angle);
    void RotateZ(double cosine, double sine);
    void RotateAboutAxis(const SVector3& axis, double angle);
    void RotateAboutAxis(const SVector3& axis, double cosine, double sine);
    // Premultiplies by the rotation of the pure quaternion (v.x, v.y, v.z, 0).
    void RotateByVector(const SVector3& v);
    void LookAt(const SVector3& eye, const SVector3& centre, const SVector3& up);
};

// 4 x 4. The scalar forms touch columns 0 to 2 and copy column 3 unchanged.
void MultiplyMatrix4(SMatrix4& result, const SMatrix4& a, const SMatrix4& b);
void AddMatrix4(SMatrix4& result, const SMatrix4& a, const SMatrix4& b);
void SubtractMatrix4(SMatrix4& result, const SMatrix4& a, const SMatrix4& b);
void NegateMatrix4(SMatrix4& result, const SMatrix4& a);
void ScaleMatrix4(SMatrix4& result, const SMatrix4& m, double s);
void ScaleMatrix4(SMatrix4& result, double s, const SMatrix4& m);
void DivideMatrix4(SMatrix4& result, const SMatrix4& m, double s);
void DivideScalarByMatrix4(SMatrix4& result, double s, const SMatrix4& m);
void TransformRowVector(SVector4& result, const SVector4& v, const SMatrix4& m);
void TransformColumnVector(SVector4& result, const SMatrix4& m, const SVector4& v);
void TransformPointRow(SVector3& result, const SVector3& p, const SMatrix4& m);
void TransformPointColumn(SVector3& result, const SMatrix4& m, const SVector3& p);
double Matrix4Determinant(const SMatrix4& m);
void TransposeMatrix4(SMatrix4& result, const SMatrix4& m);
// Gauss-Jordan with partial pivoting. A singular matrix (a zero pivot or a
// result that is not finite) gives false and leaves result unchanged.
bool InvertMatrix4(SMatrix4& result, const SMatrix4& m);
// The rotation part of m as a quaternion.
void QuaternionFromMatrix(SQuaternion& result, const SMatrix4& m);

// 3 x 3. Here the scalar forms cover all nine elements.
void MultiplyMatrix3(SMatrix3& result, const SMatrix3& a, const SMatrix3& b);
void AddMatrix3(SMatrix3& result, const SMatrix3& a, const SMatrix3& b);
void SubtractMatrix3(SMatrix3& result, const SMatrix3& a, const SMatrix3& b);
void NegateMatrix3(SMatrix3& result, const SMatrix3& a);
void ScaleMatrix3(SMatrix3& result, const SMatrix3& m, double s);
void ScaleMatrix3(SMatrix3& result, double s, const SMatrix3& m);
void DivideMatrix3(SMatrix3& result, const SMatrix3& m, double s);
void DivideScalarByMatrix3(SMatrix3& result, double s, const SMatrix3& m);
void TransposeMatrix3(SMatrix3& result, const SMatrix3& m);
double Matrix3Determinant(const SMatrix3& m);
bool InvertMatrix3(SMatrix3& result, const SMatrix3& m);
void TransformRowVector3(SVector3& result, const SVector3& v, const SMatrix3& m);
void TransformColumnVector3(SVector3& result, const SMatrix3& m, const SVector3& v);
