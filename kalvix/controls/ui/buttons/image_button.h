// Wheels of pictures: each left click on a CImageButton shows its next
// picture, each right click the previous one, and every picture carries a
// value, so a row of them (CImageButtonBank) works like the digit wheels of a
// counter. A shift-click copies the wheel's position to the wheels after it.
// Buttons talk to their bank and the bank to its parent with the registered
// messages "ImageButton: Shift Button Down", "ImageButton: Button Clicked"
// and "ImageButtonBank: Button Clicked" (wParam the point, lParam the button).
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/types.h"

#include <QWidget>

#include <vector>

class CBitmap;
class CDC;
class CFont;
class CImageButtonBank;

inline constexpr const char* kImageButtonShiftDownMessage = "ImageButton: Shift Button Down";
inline constexpr const char* kImageButtonClickedMessage = "ImageButton: Button Clicked";
inline constexpr const char* kImageButtonBankClickedMessage = "ImageButtonBank: Button Clicked";

class CImageButton : public QWidget
{
    Q_OBJECT

public:
    explicit CImageButton(CImageButtonBank* bank = nullptr, QWidget* parent = nullptr);
    ~CImageButton() override;

    // The picture stays the caller's.
    void AddImage(CBitmap* image, DWORD value);
    void SetIndex(int index);
    int GetIndex() const { return m_nIndex; }
    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    void NextImage();
    void PreviousImage();
    DWORD GetValue() const;
    // The first picture with the value; 0 when none has it.
    int FindValue(DWORD value) const;
    void PaintTo(CDC* target);

    CFont* m_pFont = nullptr;
    CString m_strCaption;
    CString m_strMeasureText;
    COLORREF m_clrFace;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Press(QMouseEvent* event);
    void SendToBank(const char* name, const QPoint& point);

    int m_nIndex = 0;
    std::vector<CBitmap*> m_images;
    std::vector<DWORD> m_values;
    int m_bPressed = 0;
    bool m_bCapture = false;
    CImageButtonBank* m_pBank;
};

class CImageButtonBank : public QWidget
{
    Q_OBJECT

public:
    explicit CImageButtonBank(QWidget* parent = nullptr);
    ~CImageButtonBank() override;

    // Replaces the buttons by count new ones (control ids 9999, 10000, ...).
    void CreateButtons(int count);
    CImageButton* GetButton(int index) const;
    int GetButtonCount() const { return static_cast<int>(m_buttons.size()); }
    void RemoveAll();
    // Places the buttons in their rows (done when the bank is shown).
    void PlaceButtons();

    int m_nButtonWidth = 23;
    int m_nButtonHeight = 44;
    int m_nRows = 1;
    int m_nButtonsPerRow = 1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::vector<CImageButton*> m_buttons;
};
