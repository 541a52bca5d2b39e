// Three- and four-component vectors and rotation quaternions for the 3-D
// windows: points, directions, bounding boxes and camera rotations.
#pragma once

#include <cstdint>

struct SVector3
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    SVector3() = default;
    SVector3(double ax, double ay, double az) : x(ax), y(ay), z(az) {}
    // From a colour value (red in the low byte, then green, then blue), each
    // channel scaled to 0..1.
    explicit SVector3(std::uint32_t colour);
    SVector3& operator=(std::uint32_t colour);

    void SetZero() { x = y = z = 0.0; }
};

struct SVector4
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 0.0;

    SVector4() = default;
    SVector4(double ax, double ay, double az, double aw) : x(ax), y(ay), z(az), w(aw) {}

    void SetZero() { x = y = z = w = 0.0; }
    double& operator[](int i) { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
    double operator[](int i) const { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
};

// (x, y, z) is the vector part, w the scalar part.
struct SQuaternion
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 0.0;

    SQuaternion() = default;
    SQuaternion(double ax, double ay, double az, double aw) : x(ax), y(ay), z(az), w(aw) {}
};

// Colours.
SVector3 ColourToVector(std::uint32_t colour);
std::uint32_t VectorToColour(const SVector3& v);

// Vectors.
void MaxComponents(SVector3& result, const SVector3& a, const SVector3& b);
void MinComponents(SVector3& result, const SVector3& a, const SVector3& b);
double VectorLength(const SVector3& v);
void NormalizeVector(SVector3& result, const SVector3& v);
SVector3 CrossProduct(const SVector3& u, const SVector3& v);
double DotProduct(const SVector3& u, const SVector3& v);

// Quaternions. Angles are in radians unless stated.
SQuaternion QuaternionFromAxisAngle(const SVector3& axis, double angle);
void MultiplyQuaternions(SQuaternion& result, const SQuaternion& p, const SQuaternion& q);
void NormalizeQuaternion(SQuaternion& q);
void QuaternionFromVectors(SQuaternion& result, const SVector3& u, const SVector3& v);
void ConjugateQuaternion(SQuaternion& result, const SQuaternion& q);
void InvertQuaternion(SQuaternion& result, const SQuaternion& q);
void SlerpQuaternions(SQuaternion& result, const SQuaternion& p, const SQuaternion& q, double t);
// The angle comes back in degrees.
void QuaternionToAxisAngle(const SQuaternion& q, SVector3& axis, double& angle);
// Elevation in radians, azimuth in degrees (0 to 360).
void QuaternionToAxisDirection(const SQuaternion& q, double& elevation, double& azimuth);
