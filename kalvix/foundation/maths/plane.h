// A plane a*x + b*y + c*z + d = 0 with a unit normal (a, b, c).
#pragma once

struct SVector3;

class CPlane
{
public:
    CPlane() = default;
    virtual ~CPlane() = default;

    // Stores the normal scaled to unit length (a zero vector gives non-finite
    // components).
    void SetNormal(double x, double y, double z);
    void SetNormalFromCross(double ux, double uy, double uz, double vx, double vy, double vz);
    void SetD(double d) { m_d = d; }
    double GetD() const { return m_d; }
    void SetDThroughPoint(double x, double y, double z);
    void GetNormal(double& a, double& b, double& c) const;
    void GetNormal(SVector3& normal) const;

    // The point where the line p + t*dir meets the plane; a direction parallel
    // to the plane gives non-finite coordinates.
    void IntersectLine(double px, double py, double pz, double dx, double dy, double dz,
                       double& x, double& y, double& z) const;
    void IntersectLine(double px, double py, double pz, double dx, double dy, double dz,
                       SVector3& point) const;
    bool IsAbove(double x, double y, double z) const;

private:
    double m_a = 0.0;
    double m_b = 0.0;
    double m_c = 0.0;
    double m_d = 0.0;
};
