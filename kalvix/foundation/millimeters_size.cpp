#include "kalvix/foundation/millimeters_size.h"

#include "platform/afx/archive.h"

IMPLEMENT_DYNAMIC(CMillimetersSize, CObject)

CArchive& operator<<(CArchive& ar, const CMillimetersSize& value)
{
    return ar << value.GetWidth() << value.GetHeight();
}

CArchive& operator>>(CArchive& ar, CMillimetersSize& value)
{
    double width = 0.0;
    ar >> width;
    value.SetWidth(width);
    double height = 0.0;
    ar >> height;
    value.SetHeight(height);
    return ar;
}
