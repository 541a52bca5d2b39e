// A note pinned onto the chart of a run or into a recipe.
#pragma once

#include "kalvix/foundation/pictures/dib.h"
#include "kalvix/foundation/milliseconds.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/object.h"

// Holds a text, two points on the chart, display settings and an optional picture for one memo.
// Each point pairs a time with a value and is read and set as a pair. None of the inline setters
// checks its argument, so nothing here stops the end point from lying before the position. The
// picture is the one member held through a raw handle and goes in through SetSymbol.
class CMemo : public CObject
{
    DECLARE_SERIAL(CMemo)
public:
    CMemo();
    CMemo(const CString& text, const CMilliseconds& positionTime, double positionValue, const CMilliseconds& endTime,
          double endValue, int memoType);
    // A memberwise copy would leave two memos holding the same m_pSymbol handle, so copying,
    // assignment and destruction are all defined by hand.
    CMemo(const CMemo& other);
    CMemo& operator=(const CMemo& other);
    ~CMemo() override;

    bool operator==(const CMemo& other) const;
    // Defined through operator==, so the two can never disagree.
    bool operator!=(const CMemo& other) const { return !(*this == other); }

    CString GetText() const { return m_strText; }
    void SetText(const CString& text) { m_strText = text; }
    void GetPosition(CMilliseconds& time, double& value) const { time = m_positionTime; value = m_dPositionValue; }
    void SetPosition(const CMilliseconds& time, double value) { m_positionTime = time; m_dPositionValue = value; }
    void GetEndPoint(CMilliseconds& time, double& value) const { time = m_endTime; value = m_dEndValue; }
    void SetEndPoint(const CMilliseconds& time, double value) { m_endTime = time; m_dEndValue = value; }
    int GetMemoType() const { return m_nMemoType; }
    void SetMemoType(int type) { m_nMemoType = type; }
    int GetPointerStyle() const { return m_nPointerStyle; }
    void SetPointerStyle(int style) { m_nPointerStyle = style; }
    unsigned GetColour() const { return m_nColour; }
    void SetColour(unsigned colour) { m_nColour = colour; }
    unsigned GetSecondColour() const { return m_nSecondColour; }
    void SetSecondColour(unsigned colour) { m_nSecondColour = colour; }
    int IsPointerHidden() const { return m_bPointerHidden; }
    int GetPointerHidden() const { return m_bPointerHidden; }
    void SetPointerHidden(int hidden) { m_bPointerHidden = hidden; }

    // Takes ownership of the picture (null removes it).
    void SetSymbol(HDIB picture);

    void Serialize(CArchive& ar) override;

    // The sub-storage that holds the picture of the memo whose record is in
    // the stream of that name: each memo of a storage gets its own.
    static CString SymbolStorageName(const CString& streamName);
    static constexpr const char* kSharedSymbolStorage = "MemoSymbol";

    CString m_strText;
    CMilliseconds m_positionTime;
    double m_dPositionValue = 0.0;
    CMilliseconds m_endTime;
    double m_dEndValue = 0.0;
    int m_nMemoType = 0;
    int m_nPointerStyle = 1;
    unsigned m_nSecondColour = 0;
    // White, whichever way round red and blue are stored.
    unsigned m_nColour = 0xFFFFFF;
    int m_bPointerHidden = 0;
    // Owned by the memo, null when there is no picture. Assigning it directly bypasses the
    // ownership handling of SetSymbol.
    HDIB m_pSymbol = nullptr;
    unsigned m_nTransparentColour = 0;
    int m_bShowValue = 0;
    int m_nSymbolIndex = 0;
};
