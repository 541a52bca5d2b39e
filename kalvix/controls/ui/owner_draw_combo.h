// The base of the program's owner-drawn drop-down lists: each entry (and the
// selection field) is painted by DrawItem through a CDC, as the owner-draw
// request of the platform did, and sized by MeasureItem.
#pragma once

#include "platform/afx/geometry.h"
#include "platform/afx/types.h"

#include <QComboBox>

class CDC;

inline constexpr UINT ODS_SELECTED_ENTRY = 0x0001;
inline constexpr UINT ODS_DISABLED_ENTRY = 0x0004;
inline constexpr UINT ODS_FOCUS_ENTRY = 0x0010;
inline constexpr UINT ODS_COMBOBOXEDIT = 0x1000;
inline constexpr UINT ODA_DRAWENTIRE = 0x0001;
inline constexpr UINT ODA_SELECT = 0x0002;
inline constexpr UINT ODA_FOCUS = 0x0004;

// One owner-draw request.
struct SDrawItem
{
    int index = -1;
    CRect rect;
    UINT state = 0;    // ODS_ flags
    UINT action = ODA_DRAWENTIRE;
};

class COwnerDrawComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit COwnerDrawComboBox(QWidget* parent = nullptr);
    ~COwnerDrawComboBox() override;

    virtual void DrawItem(CDC* dc, const SDrawItem& item) = 0;
    virtual int MeasureItem() const = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
};
