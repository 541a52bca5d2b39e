// The program's own message box. It stands in for the standard box in
// assistant mode (a speech balloon beside the assistant's picture) and
// whenever a caller wants a check box under the message (to let the user
// suppress it in future). It takes the standard box's style flags (button
// set and icon) and ends with the standard button ids.
#pragma once

#include "kalvix/controls/ui/resizing_dialog.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/geometry.h"

#include <memory>
#include <vector>

class CBitmap;
class CColoredButton;
class CDC;
class CFont;
class QCheckBox;
class QLabel;
class QWidget;

inline constexpr UINT IDD_TUVEL_MESSAGE_BOX = 24271;
inline constexpr UINT IDB_ASSISTANT = 24271;
inline constexpr int IDC_MESSAGE_PICTURE = 24273;
inline constexpr int IDC_MESSAGE_AREA = 24272;
inline constexpr int IDC_MESSAGE_CHECK = 24275;
inline constexpr UINT IDS_BALLOON_FACE = 33223;
inline constexpr UINT IDS_ASSISTANT_CAPTION = 33224;
inline constexpr UINT IDB_ICON_STOP = 24272;
inline constexpr UINT IDB_ICON_QUESTION = 24268;
inline constexpr UINT IDB_ICON_EXCLAMATION = 24269;
inline constexpr UINT IDB_ICON_INFORMATION = 24267;
inline constexpr int BST_UNCHECKED = 0;
inline constexpr int BST_CHECKED = 1;

class CTuvelMessageBox : public CResizingDialog
{
    Q_OBJECT

public:
    CTuvelMessageBox(const CString& text, UINT style, QWidget* parent = nullptr);
    ~CTuvelMessageBox() override;

    BOOL OnInitDialog() override;
    // Escape and the close box: No on a Yes/No box (callers that test for
    // "not No" must not read Escape as Yes), else Cancel.
    void OnCancel() override;

    // Set by the caller before the box is shown.
    BOOL m_bShowCheckBox = FALSE;
    BOOL m_bAssistantMode = TRUE;
    // The check box's state when the box closed.
    int m_nCheckState = BST_UNCHECKED;

    // What the box shows, for its owner and for tests.
    const CString& GetMessageText() const { return m_text; }
    UINT GetStyle() const { return m_style; }
    CRect GetMessageAreaRect() const;
    CColoredButton* GetButton(int id) const;
    QCheckBox* GetCheckBox() const { return m_checkBox; }
    bool HasIcon() const { return m_iconBitmap != nullptr; }
    CSize GetBoxSize() const { return m_boxSize; }

    // Draws the message (balloon or plain panel) into a DC in dialog coordinates.
    void DrawMessage(CDC* dc);
    // The balloon outline for a message area.
    static std::vector<POINT> BalloonOutline(const CRect& area);

    // The line-break rule: line breaks become spaces; a text without spaces
    // longer than 80 characters gets a break after every 79.
    static CString BreakLines(const CString& text);

    // Fixed sizes of the box's parts.
    static constexpr int kButtonWidth = 75;
    static constexpr int kButtonHeight = 23;
    static constexpr int kCheckBoxHeight = 17;
    static constexpr int kCaptionHeight = 23;
    static constexpr int kDialogFrame = 3;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CRect MeasureText(CRect rect);
    void LayoutButtons();
    void LoadIconBitmap();
    void CreateBalloonFont();
    void EndWith(int id);

    std::unique_ptr<CBitmap> m_assistantPicture;
    CString m_text;
    UINT m_style;
    COLORREF m_clrBalloon = RGB(255, 255, 191);
    std::unique_ptr<CFont> m_balloonFont;
    CString m_faceName;
    std::unique_ptr<CBitmap> m_iconBitmap;
    int m_iconWidth = 0;
    int m_iconHeight = 0;
    UINT m_iconBitmapId = 0;

    QLabel* m_picture = nullptr;
    QWidget* m_messageArea = nullptr;
    QCheckBox* m_checkBox = nullptr;
    CSize m_boxSize;
};
