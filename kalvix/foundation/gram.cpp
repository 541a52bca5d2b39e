#include "kalvix/foundation/gram.h"

#include "platform/afx/archive.h"

IMPLEMENT_DYNAMIC(CGram, CObject)

CGram operator+(const CGram& a, const CGram& b)
{
    CGram sum(a);
    sum += b;
    return sum;
}

CArchive& operator<<(CArchive& ar, const CGram& value)
{
    return ar << value.GetGrams();
}

CArchive& operator>>(CArchive& ar, CGram& value)
{
    double grams = 0.0;
    ar >> grams;
    value.SetGrams(grams);
    return ar;
}
