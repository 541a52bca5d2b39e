#include "kalvix/model/curves/cure_window.h"

#include "kalvix/model/documents/model_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

IMPLEMENT_SERIAL(CCureWindow, CObject, 1 | VERSIONABLE_SCHEMA)

CCureWindow::CCureWindow(const CCureWindow& other) : CObject()
{
    *this = other;
}

CCureWindow& CCureWindow::operator=(const CCureWindow& other)
{
    if (this == &other)
        return *this;
    m_points = other.m_points;
    m_strName = other.m_strName;
    m_nExtraValue1 = other.m_nExtraValue1;
    m_nExtraValue2 = other.m_nExtraValue2;
    return *this;
}

bool CCureWindow::operator==(const CCureWindow& other) const
{
    if (this == &other)
        return true;
    return m_points == other.m_points && m_strName == other.m_strName && m_nExtraValue1 == other.m_nExtraValue1 &&
           m_nExtraValue2 == other.m_nExtraValue2;
}

CTimeMeasurementPair CCureWindow::GetPoint(int index) const
{
    if (index < 0)
        AfxThrowInvalidArgException();
    if (index >= GetPointCount())
        return CTimeMeasurementPair(CMilliseconds(0), 0.0);
    return m_points[static_cast<std::size_t>(index)];
}

int CCureWindow::AddPoint(const CTimeMeasurementPair& point)
{
    m_points.push_back(point);
    return GetPointCount() - 1;
}

int CCureWindow::InsertPoint(int index, const CTimeMeasurementPair& point)
{
    if (index < 0)
        AfxThrowInvalidArgException();
    if (index >= GetPointCount())
        return 0;
    m_points.insert(m_points.begin() + index, point);
    return 1;
}

int CCureWindow::SetPoint(int index, const CTimeMeasurementPair& point)
{
    if (index < 0)
        AfxThrowInvalidArgException();
    if (index >= GetPointCount())
        return 0;
    m_points[static_cast<std::size_t>(index)] = point;
    return 1;
}

int CCureWindow::RemovePoint(int index)
{
    if (index < 0)
        AfxThrowInvalidArgException();
    if (index >= GetPointCount())
        return 0;
    m_points.erase(m_points.begin() + index);
    return 1;
}

void CCureWindow::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CCureWindow));
        ar << GetPointCount();
        // Each vertex: temperature first, then its time.
        for (const CTimeMeasurementPair& p : m_points)
            ar << p.GetValue() << p.GetTime();
        ar << m_strName << m_nExtraValue1 << m_nExtraValue2;
        return;
    }

    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CCureWindow), &schema);
    if (schema != 1)
        AfxThrowArchiveException(CArchiveException::badSchema);
    m_points.clear();
    int count = 0;
    ar >> count;
    CModelStorage::CheckCount(count);
    for (int i = 0; i < count; ++i) {
        double temperature = 0.0;
        CMilliseconds time;
        ar >> temperature >> time;
        m_points.emplace_back(time, temperature);
    }
    ar >> m_strName >> m_nExtraValue1 >> m_nExtraValue2;
}

void CCureWindow::StoreList(CArchive& ar, const std::vector<CCureWindow>& windows)
{
    ar << static_cast<int>(windows.size());
    for (const CCureWindow& w : windows)
        const_cast<CCureWindow&>(w).Serialize(ar);
}

void CCureWindow::LoadList(CArchive& ar, std::vector<CCureWindow>& windows)
{
    int count = 0;
    ar >> count;
    CModelStorage::CheckCount(count);
    windows.clear();
    for (int i = 0; i < count; ++i) {
        CCureWindow w;
        w.Serialize(ar);
        windows.push_back(w);
    }
}
