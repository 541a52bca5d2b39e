// The pictures of a radio receiver network: one receiver (its picture, its
// place in the chain, its ID, text lines, a signal bar, a caption and the
// cable to its neighbours) and the strip that holds them side by side,
// scrolls them and lets the user reorder them by dragging.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/geometry.h"

#include <QWidget>

#include <vector>

class CDC;
class CFont;
class CHorzStatus;
class CEnhancedButton;

// Drawing style bits.
inline constexpr WORD kMimicNotMaster = 0x01;
inline constexpr WORD kMimicShowId = 0x02;
inline constexpr WORD kMimicMaster = 0x04;
inline constexpr WORD kMimicStatusBar = 0x08;
inline constexpr WORD kMimicPositionBox = 0x10;
inline constexpr WORD kMimicCaption = 0x20;

inline constexpr int kReceiverMimicWidth = 73;

class CReceiverMimic : public QWidget
{
    Q_OBJECT

public:
    // style: the bits above; a status bar is made with kMimicStatusBar.
    explicit CReceiverMimic(WORD style, QWidget* parent = nullptr);
    ~CReceiverMimic() override;

    void SetTextLine(int index, const CString& text);
    void SetStatusLevel(int level);
    CHorzStatus* GetStatusBar() const { return m_pStatus; }
    // The drawing, as a paint does it.
    void Paint(CDC* dc);

    WORD m_nStyle;
    int m_bOffline = 0;
    BYTE m_nPosition = 0;
    WORD m_nReceiverId = 0;
    CString m_strCaption;
    int m_bSelectable = 1;
    int m_bSelected = 0;
    int m_nStatusLevel = 0;
    int m_bDraggable = 0;
    int m_bDragging = 0;
    int m_bAlarm = 0;
    std::vector<CString> m_textLines;
    CFont* m_pDigitFont = nullptr;
    CFont* m_pTextFont = nullptr;
    int m_bChainLines = 1;
    int m_nChainPosition = 1;  // 0 first, 1 middle, 2 last
    int m_bEndCaps = 0;
    int m_nXOffset = 0;

    // What the last paint drew of the connector icon.
    bool DrewConnector() const { return m_bDrewConnector; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void Notify(const char* message, const QPoint& point);

    CHorzStatus* m_pStatus = nullptr;
    bool m_bDrewConnector = false;
};

// The strip's interaction flags.
inline constexpr WORD kNetworkClickDeselects = 0x01;
inline constexpr WORD kNetworkDragReorders = 0x02;
inline constexpr WORD kNetworkReportsRightClicks = 0x04;

// Messages the strip sends its parent: asking whether a mimic may move
// (wParam source, lParam target; non-zero allows), that it moved, and a
// right click (wParam the screen point, x low word, y high word; lParam the
// index).
inline constexpr const char* kNetworkRequestOrderMessage = "ReceiverNetworkMimic: RequectChangeMimicOrder";
inline constexpr const char* kNetworkOrderChangedMessage = "ReceiverNetworkMimic: MimicOrderChanged";
inline constexpr const char* kNetworkRightMouseMessage = "ReceiverNetworkMimic: RightMouseDown";

class CReceiverNetworkMimic : public QWidget
{
    Q_OBJECT

public:
    explicit CReceiverNetworkMimic(QWidget* parent = nullptr);
    ~CReceiverNetworkMimic() override;

    // The strip takes the mimic.
    void AddMimic(CReceiverMimic* mimic);
    void InsertMimic(int index, CReceiverMimic* mimic);
    void ReplaceMimic(int index, CReceiverMimic* mimic);
    void RemoveMimic(int index);
    void RemoveAllMimics();
    BYTE GetMimicCount() const { return static_cast<BYTE>(m_mimics.size()); }
    CReceiverMimic* GetMimic(int index) const;
    void DeselectAll();
    void RenumberMimics();
    void SetGap(int gap);
    int GetGap() const { return m_nGap; }
    void UpdateVisibleCount();
    int GetVisibleCount() const { return m_nVisible; }
    int GetRequiredWidth(int count, bool withButtons) const;
    int GetFirstVisible() const { return m_nFirstVisible; }
    void SetFirstVisible(int first) { m_nFirstVisible = first; }
    // Places the mimics, the scroll buttons and the band, as a paint does.
    void Layout();
    // A scroll button: 9999 left, 9998 right.
    void OnScroll(int buttonId);
    // The scroll buttons once created (none before the strip first overflowed).
    CEnhancedButton* GetScrollButton(int buttonId) const;

    // The drag of a mimic: started at a point of the mimic, moved and
    // dropped at points of the mimic.
    void OnStartDrag(CReceiverMimic* mimic, const QPoint& grab);
    void OnDragMove(CReceiverMimic* mimic, const QPoint& point);
    void OnDrop(CReceiverMimic* mimic, const QPoint& point);
    void OnMimicRightClick(CReceiverMimic* mimic, const QPoint& point);
    void OnMimicPressed();

    WORD m_nFlags = 0;
    int m_nMimicHeight = 95;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int IndexOf(const CReceiverMimic* mimic) const;
    void EnsureButtons();

    std::vector<CReceiverMimic*> m_mimics;
    int m_nVisible = 0;
    int m_nGap = 0;
    int m_nFirstVisible = 0;
    QPoint m_grab;
    QPoint m_dragOrigin;
    QRect m_focus;
    int m_nCentring = 0;
    CEnhancedButton* m_pLeft = nullptr;
    CEnhancedButton* m_pRight = nullptr;
};
