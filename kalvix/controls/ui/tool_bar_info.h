// Descriptions of a toolbar and its buttons, and building a live toolbar of
// the main window from them. The main frame rebuilds its main toolbar from
// its description whenever the button set changes.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/types.h"

#include <QIcon>

#include <memory>
#include <vector>

class QAction;
class QToolBar;
class QWidget;
class QMainWindow;

inline constexpr int TBSTYLE_SEP = 1;
inline constexpr int TBSTATE_ENABLED = 4;
inline constexpr int CBRS_ALIGN_LEFT = 0x1000;
inline constexpr int CBRS_ALIGN_TOP = 0x2000;
inline constexpr int CBRS_ALIGN_RIGHT = 0x4000;
inline constexpr int CBRS_ALIGN_BOTTOM = 0x8000;

class CButtonInfo
{
public:
    CButtonInfo() = default;
    virtual ~CButtonInfo() = default;
    CButtonInfo(const CButtonInfo&) = default;
    CButtonInfo& operator=(const CButtonInfo&) = default;
    bool operator==(const CButtonInfo& other) const;
    bool operator!=(const CButtonInfo& other) const { return !(*this == other); }

    int GetCommandId() const { return m_nCommandId; }
    void SetCommandId(int id) { m_nCommandId = id; }
    int GetStyle() const { return m_nStyle; }
    void SetStyle(int style) { m_nStyle = style & 0xFF; }
    int GetState() const { return m_nState; }
    void SetState(int state) { m_nState = state & 0xFF; }
    int GetSmallBitmapId() const { return m_nSmallBitmapId; }
    void SetSmallBitmapId(int id) { m_nSmallBitmapId = id; }
    CString GetSmallBitmapFile() const { return m_strSmallBitmapFile; }
    void SetSmallBitmapFile(const CString& file) { m_strSmallBitmapFile = file; }
    // 0 with no large file: the small id, stored.
    int GetLargeBitmapId();
    void SetLargeBitmapId(int id) { m_nLargeBitmapId = id; }
    // Empty: the small file, stored.
    CString GetLargeBitmapFile();
    void SetLargeBitmapFile(const CString& file) { m_strLargeBitmapFile = file; }
    int GetSpareValue() const { return m_nSpare; }
    void SetSpareValue(int value) { m_nSpare = value; }
    CString GetTooltipText() const { return m_strTooltip; }
    void SetTooltipText(const CString& text) { m_strTooltip = text; }
    int GetTooltipStringId() const { return m_nTooltipId; }
    void SetTooltipStringId(int id) { m_nTooltipId = id; }
    CString GetLabelText() const { return m_strLabel; }
    void SetLabelText(const CString& text) { m_strLabel = text; }
    int GetLabelStringId() const { return m_nLabelId; }
    void SetLabelStringId(int id) { m_nLabelId = id; }

private:
    int m_nCommandId = 0;
    int m_nStyle = 0;
    int m_nState = 0;
    int m_nSmallBitmapId = 0;
    CString m_strSmallBitmapFile;
    int m_nLargeBitmapId = 0;
    CString m_strLargeBitmapFile;
    int m_nSpare = 0;
    CString m_strTooltip;
    int m_nTooltipId = 0;
    CString m_strLabel;
    int m_nLabelId = 0;
};

class CToolBarInfo
{
public:
    explicit CToolBarInfo(int buttonCount = 0);
    virtual ~CToolBarInfo();

    int GetValue3() const { return m_nValue3; }
    void SetValue3(int value) { m_nValue3 = value; }
    int GetDockSide() const { return m_nDockSide; }
    void SetDockSide(int side) { m_nDockSide = side; }
    void SetFloating(int style, int x, int y);
    int GetRows() const { return m_nRows; }
    void SetRows(int rows) { m_nRows = rows; }
    int GetSmallButtons() const { return m_bSmallButtons; }
    void SetSmallButtons(int on) { m_bSmallButtons = on; }
    int GetVisible() const { return m_bVisible; }
    void SetVisible(int on) { m_bVisible = on; }
    int GetDocked() const { return m_bDocked; }
    void SetDocked(int on) { m_bDocked = on; }
    int GetDockAnywhere() const { return m_bDockAnywhere; }
    void SetDockAnywhere(int on) { m_bDockAnywhere = on; }
    void SetSmallImageSize(int width, int height);
    void GetSmallImageSize(int& width, int& height) const;
    void SetSmallButtonSize(int width, int height);
    void GetSmallButtonSize(int& width, int& height) const;
    // 0 stands for twice the small size (stored).
    void GetLargeImageSize(int& width, int& height);
    void GetLargeButtonSize(int& width, int& height);
    CString GetFirstText() const { return m_strFirst; }
    int GetFirstNumber() const { return m_nFirst; }
    CString GetSecondText() const { return m_strSecond; }
    int GetSecondNumber() const { return m_nSecond; }
    int GetLabelMode() const { return m_bLabelMode; }
    void SetLabelMode(int on) { m_bLabelMode = on; }
    int GetButtonCount() const { return m_nButtonCount; }

    int AddButton(const CButtonInfo& button);
    // Indexes outside the list are ignored (0).
    int InsertButton(int index, const CButtonInfo& button);
    int RemoveButton(int index);
    int SetButtonCount(int count);
    CButtonInfo* GetButton(int index);
    int SetButton(int index, const CButtonInfo& button);
    bool IsValidButtonIndex(int index) const;
    // -1 moves to the front, an existing index swaps, beyond the end moves to
    // the end; anything else is ignored (0).
    int MoveButton(int from, int to);

    // The picture a button shows in the current mode: a resource id (file
    // empty), a file, or neither (no picture).
    void ResolvePicture(int index, int& bitmapId, CString& file);
    // Rebuilds the toolbar from the description; 0 without a toolbar.
    BOOL BuildToolBar(QToolBar* toolBar);
    static void EnableAllButtons(QToolBar* toolBar, BOOL enable);
    static void EnableButtons(QToolBar* toolBar, BOOL enable, const std::vector<int>& commands);

    // A bar built floating (lying) lays its buttons out in its rows (about
    // as many buttons in each); resizing the floating bar lays them out
    // again in as many rows as its height holds. These
    // find a bar's buttons in either layout: the button of a command's
    // action (null when the bar has none), its index among the bar's buttons
    // and separators (-1 when none), and the bar's rows (1 on one line).
    static QWidget* GetButtonWidget(QToolBar* toolBar, const QAction* action);
    static int GetButtonIndex(QToolBar* toolBar, const QAction* action);
    static int GetBarRows(QToolBar* toolBar);

private:
    int m_nValue1 = 0;
    int m_nValue2 = 0;
    int m_nValue3 = 0;
    int m_nDockSide = 0;
    int m_nFloatStyle = 0;
    int m_nRows = 1;
    int m_nFloatX = 0;
    int m_nFloatY = 0;
    int m_bSmallButtons = 1;
    int m_bVisible = 1;
    int m_bDocked = 1;
    int m_bDockAnywhere = 0;
    int m_nSmallImage[2] = {0, 0};
    int m_nSmallButton[2] = {0, 0};
    int m_nLargeImage[2] = {0, 0};
    int m_nLargeButton[2] = {0, 0};
    CString m_strFirst;
    CString m_strSecond;
    int m_nFirst = 0;
    int m_nSecond = 0;
    int m_bLabelMode = 0;
    int m_nButtonCount = 0;
    std::vector<CButtonInfo> m_buttons;
};
