// The run-tab strip: one tab per open entry, each with an item record that
// carries the logger mark. Clicks are reported to the owner.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/ui/qt_convert.h"

#include <QTabBar>

#include <functional>

struct STabItemRecord
{
    int markKind = 2;   // 0 plain, 1 numbered, 2 none
    int markNumber = 0;
    int markWidth = 15;
    COLORREF markColour = 0;
};

class CVantrelTabControl : public QTabBar
{
    Q_OBJECT
public:
    explicit CVantrelTabControl(QWidget* parent = nullptr);

    // The new tab's index.
    int InsertTab(int position, const CString& text);
    void DeleteTab(int index);
    void SelectTab(int index);
    int GetSelected() const { return currentIndex(); }
    CString GetTabText(int index) const;
    void SetTabText(int index, const CString& text);
    STabItemRecord* GetItemRecord(int index);
    void SetDisabledLook(bool disabled);
    void RefreshFont();

    // A left click (right = false) on a tab, or a right click on the
    // selected tab (right = true, with the point on the screen).
    using ClickHandler = std::function<void(bool right, const QPoint& screenPoint)>;
    void SetClickHandler(ClickHandler handler) { m_onClick = std::move(handler); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<STabItemRecord> m_records;
    ClickHandler m_onClick;
    bool m_disabledLook = false;
};
