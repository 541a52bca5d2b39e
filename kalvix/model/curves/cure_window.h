#pragma once
// A cure window: a named polygon in the time-temperature plane of a bake
// chart. Each vertex pairs a hold time with a temperature (degrees C); the
// last vertex joins the first. A product is cured properly when its
// time-at-temperature curve runs through the enclosed region.

#include "kalvix/foundation/time_measurement_pair.h"
#include "platform/afx/afxstring.h"

#include <vector>

class CCureWindow : public CObject
{
    DECLARE_SERIAL(CCureWindow)
public:
    CCureWindow() = default;
    CCureWindow(const CCureWindow& other);
    CCureWindow& operator=(const CCureWindow& other);
    ~CCureWindow() override = default;

    bool operator==(const CCureWindow& other) const;
    bool operator!=(const CCureWindow& other) const { return !(*this == other); }

    int GetPointCount() const { return static_cast<int>(m_points.size()); }
    // A copy of the vertex; (0 ms, 0.0) past the end. Negative: invalid argument.
    CTimeMeasurementPair GetPoint(int index) const;
    // Appends; returns the new vertex's index.
    int AddPoint(const CTimeMeasurementPair& point);
    // Inserts before the vertex at index; 0 when the index is past the end.
    int InsertPoint(int index, const CTimeMeasurementPair& point);
    int SetPoint(int index, const CTimeMeasurementPair& point);
    int RemovePoint(int index);
    void RemoveAllPoints() { m_points.clear(); }

    CString GetName() const { return m_strName; }
    void SetName(const CString& name) { m_strName = name; }
    int GetExtraValue1() const { return m_nExtraValue1; }
    void SetExtraValue1(int value) { m_nExtraValue1 = value; }
    int GetExtraValue2() const { return m_nExtraValue2; }
    void SetExtraValue2(int value) { m_nExtraValue2 = value; }

    // Whether a time-at-temperature curve (its points in order, joined by
    // straight lines) runs through the enclosed region: a point of it inside
    // or on the border, or a stretch of it crossing the border. A window of
    // fewer than three vertices encloses nothing.
    bool IsRunThroughBy(const std::vector<CTimeMeasurementPair>& curve) const;

    void Serialize(CArchive& ar) override;

    // A list of windows inside another record: int32 count, then each window
    // with its own class record. Loading replaces the list.
    static void StoreList(CArchive& ar, const std::vector<CCureWindow>& windows);
    static void LoadList(CArchive& ar, std::vector<CCureWindow>& windows);

private:
    std::vector<CTimeMeasurementPair> m_points;
    CString m_strName;
    int m_nExtraValue1 = 0;
    int m_nExtraValue2 = -1;
};
