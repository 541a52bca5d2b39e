#include "kalvix/foundation/maths/degree_table.h"

#include "kalvix/foundation/maths/maths_internal.h"

#include <array>
#include <cmath>

namespace {

struct DegreeTables
{
    std::array<double, 360> cosine;
    std::array<double, 360> sine;

    DegreeTables()
    {
        for (int k = 0; k < 360; ++k) {
            cosine[k] = std::cos(k / kDegreesPerRadian);
            sine[k] = std::sin(k / kDegreesPerRadian);
        }
    }
};

const DegreeTables& Tables()
{
    static const DegreeTables tables;   // filled on first use
    return tables;
}

int TableIndex(double angle, bool isRadians)
{
    if (isRadians)
        angle *= kDegreesPerRadian;
    int k = static_cast<int>(angle) % 360;
    if (k < 0)
        k += 360;
    return k;
}

}  // namespace

double CosDegrees(double angle, bool isRadians)
{
    return Tables().cosine[TableIndex(angle, isRadians)];
}

double SinDegrees(double angle, bool isRadians)
{
    return Tables().sine[TableIndex(angle, isRadians)];
}
