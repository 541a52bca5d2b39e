#include "kalvix/foundation/maths/vector3.h"

#include "kalvix/foundation/maths/maths_internal.h"

#include <cmath>

SVector3::SVector3(std::uint32_t colour)
{
    *this = ColourToVector(colour);
}

SVector3& SVector3::operator=(std::uint32_t colour)
{
    *this = ColourToVector(colour);
    return *this;
}

SVector3 ColourToVector(std::uint32_t colour)
{
    // Single precision on purpose: stored colours round-trip through this.
    const float scale = 1.0f / 255.0f;
    const float red = static_cast<float>(colour & 0xFF);
    const float green = static_cast<float>((colour >> 8) & 0xFF);
    const float blue = static_cast<float>((colour >> 16) & 0xFF);
    return SVector3(static_cast<double>(red * scale), static_cast<double>(green * scale),
                    static_cast<double>(blue * scale));
}

std::uint32_t VectorToColour(const SVector3& v)
{
    const std::uint32_t red = static_cast<std::uint32_t>(static_cast<int>(v.x * 255)) & 0xFF;
    const std::uint32_t green = static_cast<std::uint32_t>(static_cast<int>(v.y * 255)) & 0xFF;
    const std::uint32_t blue = static_cast<std::uint32_t>(static_cast<int>(v.z * 255)) & 0xFF;
    return red + green * 256 + blue * 65536;
}

void MaxComponents(SVector3& result, const SVector3& a, const SVector3& b)
{
    result = SVector3(a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z);
}

void MinComponents(SVector3& result, const SVector3& a, const SVector3& b)
{
    result = SVector3(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z);
}

double VectorLength(const SVector3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

void NormalizeVector(SVector3& result, const SVector3& v)
{
    const double length = VectorLength(v);
    if (length > 1e-40)
        result = SVector3(v.x / length, v.y / length, v.z / length);
    else
        result.SetZero();
}

SVector3 CrossProduct(const SVector3& u, const SVector3& v)
{
    return SVector3(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
}

double DotProduct(const SVector3& u, const SVector3& v)
{
    return u.x * v.x + u.y * v.y + u.z * v.z;
}

SQuaternion QuaternionFromAxisAngle(const SVector3& axis, double angle)
{
    const double s = std::sin(angle / 2) / VectorLength(axis);
    return SQuaternion(axis.x * s, axis.y * s, axis.z * s, std::cos(angle / 2));
}

void MultiplyQuaternions(SQuaternion& result, const SQuaternion& p, const SQuaternion& q)
{
    SQuaternion r;
    r.w = p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z;
    r.x = p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y;
    r.y = p.w * q.y - p.x * q.z + p.y * q.w + p.z * q.x;
    r.z = p.w * q.z + p.x * q.y - p.y * q.x + p.z * q.w;
    result = r;
}

void NormalizeQuaternion(SQuaternion& q)
{
    const double squared = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (squared > 0) {
        const double norm = std::sqrt(squared);
        q = SQuaternion(q.x / norm, q.y / norm, q.z / norm, q.w / norm);
    }
}

void QuaternionFromVectors(SQuaternion& result, const SVector3& u, const SVector3& v)
{
    const SVector3 c = CrossProduct(u, v);
    result = SQuaternion(c.x, c.y, c.z, DotProduct(u, v));
}

void ConjugateQuaternion(SQuaternion& result, const SQuaternion& q)
{
    result = SQuaternion(-q.x, -q.y, -q.z, q.w);
}

void InvertQuaternion(SQuaternion& result, const SQuaternion& q)
{
    const double squared = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    result = SQuaternion(-q.x / squared, -q.y / squared, -q.z / squared, q.w / squared);
}

void SlerpQuaternions(SQuaternion& result, const SQuaternion& p, const SQuaternion& q, double t)
{
    double d = p.x * q.x + p.y * q.y + p.z * q.z + p.w * q.w;
    double sign = 1.0;
    if (d < 0) {
        d = -d;
        sign = -1.0;   // take the shorter arc
    }
    double w1;
    double w2;
    if (1.0 - d < 1e-6) {
        w1 = 1.0 - t;
        w2 = t;
    } else {
        const double theta = std::acos(d);
        const double s = std::sin(theta);
        w1 = std::sin(theta - theta * t) / s;
        w2 = std::sin(theta * t) / s;
    }
    w2 *= sign;
    result = SQuaternion(w1 * p.x + w2 * q.x, w1 * p.y + w2 * q.y, w1 * p.z + w2 * q.z,
                         w1 * p.w + w2 * q.w);
}

void QuaternionToAxisAngle(const SQuaternion& q, SVector3& axis, double& angle)
{
    const double norm = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (std::fabs(norm - 1.0) < 0.001) {
        const double s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
        angle = 2.0 * std::atan2(s, q.w) * kDegreesPerRadian;
        if (s < 0.001)
            axis = SVector3(1.0, 0.0, 0.0);
        else
            axis = SVector3(q.x / s, q.y / s, q.z / s);
    } else {
        axis = SVector3(0.0, 0.0, 0.0);
        angle = 0.0;
    }
}

void QuaternionToAxisDirection(const SQuaternion& q, double& elevation, double& azimuth)
{
    double b = std::sqrt(1.0 - q.w * q.w);
    if (std::fabs(b) < 0.0005)
        b = 1.0;
    elevation = -std::asin(q.y / b);
    const double ax = q.x / b;
    const double az = q.z / b;
    if (ax * ax + az * az < 0.0005) {
        azimuth = 0.0;
    } else {
        azimuth = std::atan2(ax, az) * kDegreesPerRadian;
        if (azimuth < 0)
            azimuth += 360.0;
    }
}
