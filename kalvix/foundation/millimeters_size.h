#pragma once
// CMillimetersSize: a width and a height in millimetres. Stored in documents
// as 16 bytes: the width, then the height, each a little-endian double.

#include "kalvix/foundation/millimeters.h"

class CMillimetersSize : public CObject {
    DECLARE_DYNAMIC(CMillimetersSize)
public:
    CMillimetersSize() = default;
    CMillimetersSize(const CMillimetersSize& other) = default;
    CMillimetersSize& operator=(const CMillimetersSize& other) = default;
    ~CMillimetersSize() override = default;
    CMillimetersSize(const CMillimeters& width, const CMillimeters& height)
        : m_width(width), m_height(height) {}
    CMillimetersSize(double widthMm, double heightMm) { Set(widthMm, heightMm); }

    double GetWidth() const { return m_width.GetMillimeters(); }
    double GetHeight() const { return m_height.GetMillimeters(); }
    void Get(double& widthMm, double& heightMm) const
    {
        widthMm = GetWidth();
        heightMm = GetHeight();
    }
    void Get(CMillimeters& width, CMillimeters& height) const
    {
        width = m_width;
        height = m_height;
    }
    void Set(const CMillimeters& width, const CMillimeters& height)
    {
        m_width = width;
        m_height = height;
    }
    void Set(double widthMm, double heightMm)
    {
        SetWidth(widthMm);
        SetHeight(heightMm);
    }
    void SetWidth(double widthMm) { m_width.SetValue(widthMm, kLengthMillimeters); }
    void SetHeight(double heightMm) { m_height.SetValue(heightMm, kLengthMillimeters); }

private:
    CMillimeters m_width;
    CMillimeters m_height;
};

CArchive& operator<<(CArchive& ar, const CMillimetersSize& value);
CArchive& operator>>(CArchive& ar, CMillimetersSize& value);
