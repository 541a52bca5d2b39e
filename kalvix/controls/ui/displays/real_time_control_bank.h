// A row of live value displays, one per probe, with scroll buttons at both
// ends when the row is wider than the window. The bank owns its displays.
#pragma once

#include "platform/afx/types.h"

#include <QWidget>

#include <vector>

class CDC;
class CEnhancedButton;
class CRealTimeLedEnhancedControl;

class CRealTimeControlBank : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kLeftButtonId = 10999;
    // The scroll arrows' pictures, normal and pressed.
    static constexpr UINT kLeftBitmap = 24505;
    static constexpr UINT kLeftPressedBitmap = 24506;
    static constexpr UINT kRightBitmap = 24504;
    static constexpr UINT kRightPressedBitmap = 24503;
    static constexpr int kRightButtonId = 10998;
    // Room the two scroll buttons take.
    static constexpr int kButtonRoom = 43;

    explicit CRealTimeControlBank(QWidget* parent = nullptr);
    ~CRealTimeControlBank() override;

    // The bank owns the control from then on.
    void AddControl(CRealTimeLedEnhancedControl* control);
    // Before an existing index; other indexes are ignored.
    void InsertControl(int index, CRealTimeLedEnhancedControl* control);
    void ReplaceControl(int index, CRealTimeLedEnhancedControl* control);
    void RemoveControl(int index);
    void RemoveAllControls();
    BYTE GetControlCount() const { return static_cast<BYTE>(m_controls.size()); }
    CRealTimeLedEnhancedControl* GetControl(int index) const;

    void UpdateVisibleCount();
    int GetVisibleCount() const { return m_nVisible; }
    int GetFirstVisible() const { return m_nFirstVisible; }
    int GetRequiredWidth(int count, bool withButtons) const;
    void SetItemSize(int width, int height) { m_nItemWidth = width; m_nItemHeight = height; }
    int GetItemWidth() const { return m_nItemWidth; }
    int GetItemHeight() const { return m_nItemHeight; }
    void SetAlignment(int alignment) { m_nAlignment = alignment; }
    // A scroll button was pressed.
    void Scroll(int buttonId);
    bool AreButtonsShown() const;

    // Lays the row out and paints the band behind the buttons.
    void PaintTo(CDC* dc);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Layout();
    void CreateButtons();

    int m_nVisible = 0;
    std::vector<CRealTimeLedEnhancedControl*> m_controls;
    CEnhancedButton* m_pLeftButton = nullptr;
    CEnhancedButton* m_pRightButton = nullptr;
    int m_nFirstVisible = 0;
    int m_nItemWidth = 70;
    int m_nItemHeight = 45;
    int m_nGap = 2;
    int m_nAlignment = 0;
};
