#include "kalvix/foundation/maths/plane.h"

#include "kalvix/foundation/maths/vector3.h"

#include <cmath>

void CPlane::SetNormal(double x, double y, double z)
{
    const double length = std::sqrt(x * x + y * y + z * z);
    m_a = x / length;
    m_b = y / length;
    m_c = z / length;
}

void CPlane::SetNormalFromCross(double ux, double uy, double uz, double vx, double vy, double vz)
{
    SetNormal(uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx);
}

void CPlane::SetDThroughPoint(double x, double y, double z)
{
    m_d = -(m_a * x + m_b * y + m_c * z);
}

void CPlane::GetNormal(double& a, double& b, double& c) const
{
    a = m_a;
    b = m_b;
    c = m_c;
}

void CPlane::GetNormal(SVector3& normal) const
{
    normal = SVector3(m_a, m_b, m_c);
}

void CPlane::IntersectLine(double px, double py, double pz, double dx, double dy, double dz, double& x,
                           double& y, double& z) const
{
    const double t = -(m_a * px + m_b * py + m_c * pz + m_d) / (m_a * dx + m_b * dy + m_c * dz);
    x = px + t * dx;
    y = py + t * dy;
    z = pz + t * dz;
}

void CPlane::IntersectLine(double px, double py, double pz, double dx, double dy, double dz,
                           SVector3& point) const
{
    IntersectLine(px, py, pz, dx, dy, dz, point.x, point.y, point.z);
}

bool CPlane::IsAbove(double x, double y, double z) const
{
    return m_a * x + m_b * y + m_c * z + m_d > 0;
}
