#include "kalvix/prediction/board/board_point_specification.h"

#include "platform/afx/archive.h"

IMPLEMENT_SERIAL(CBoardPointSpecification, CObject, VERSIONABLE_SCHEMA | 2)

void CBoardPointSpecification::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CBoardPointSpecification));
    if (ar.IsStoring())
    {
        ar << m_angle << m_point.GetWidth() << m_point.GetHeight();
    }
    else
    {
        double x = 0.0;
        double y = 0.0;
        ar >> m_angle >> x >> y;
        m_point.Set(x, y);
    }
}
