// Picking a colour of the probe palette: the colour bank (a grid of colour
// cells with a selected cell; a click reports the choice to the parent with
// the registered message "CColorBankCtrl: OnColorSelected") and the small
// dialog that holds it, which in popup mode sits under the button that opened
// it and posts "CSelectColorDlg: ColorSelected" to its parent once a colour is
// chosen.
#pragma once

#include "platform/ui/dialog.h"

#include "platform/afx/geometry.h"
#include "platform/afx/types.h"

#include <QWidget>

#include <memory>

class CBitmap;
class CDC;
class CProbeColors;
class CSubclassedButton;

inline constexpr const char* kColorBankSelectedMessage = "CColorBankCtrl: OnColorSelected";
inline constexpr const char* kSelectColorDlgSelectedMessage = "CSelectColorDlg: ColorSelected";
inline constexpr UINT IDD_SELECT_COLOR = 24270;
inline constexpr int IDC_SELECT_COLOR_SEPARATOR = 24271;
inline constexpr int IDC_SELECT_COLOR_PLACEHOLDER = 24274;
inline constexpr int IDC_SELECT_COLOR_BANK = 9999;

class CColorBankCtrl : public QWidget
{
    Q_OBJECT

public:
    explicit CColorBankCtrl(QWidget* parent = nullptr);
    ~CColorBankCtrl() override;

    // The size the bank needs (empty without columns); 2 more each way with
    // a border.
    CRect CalcSize();
    void MoveLeft();
    void MoveRight();
    void MoveUp();
    void MoveDown();
    // The cell under a client point, or -1 (outside the cells' columns and
    // rows, the margins right of the last column included).
    int HitTest(const QPoint& point) const;
    void PaintTo(CDC* target);

    void SetColumns(int columns) { m_nColumns = columns; }
    int GetColumns() const { return m_nColumns; }
    int GetRows() const { return m_nRows; }
    void SetPalette(const CProbeColors* palette) { m_pPalette = palette; }
    void SetSelectedIndex(int index) { m_nSelected = index; }
    int GetSelectedIndex() const { return m_nSelected; }
    void SetBorder(bool on) { m_bBorder = on; }
    int PaletteSize() const;

    int m_nCellWidth = 30;
    int m_nCellHeight = 20;
    int m_nGap = 4;

    // The pause after a click changed the selection, so the user sees it.
    static void SetSelectionPauseMs(int ms);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void Select(int index);

    int m_nColumns = 0;
    int m_nRows = 0;
    const CProbeColors* m_pPalette = nullptr;
    std::unique_ptr<CBitmap> m_pCache;
    int m_bNeedsRedraw = 1;
    int m_nSelected = 5;
    bool m_bBorder = false;
};

class CSelectColorDlg : public CDialog
{
    Q_OBJECT

public:
    explicit CSelectColorDlg(QWidget* parent = nullptr);
    ~CSelectColorDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    CColorBankCtrl* GetBank() const { return m_pBank; }

    // Set by the owner before the dialog is shown.
    const CProbeColors* m_pPalette = nullptr;
    int m_nSelectedIndex = 0;
    int m_bPopupMode = 1;
    int m_nPopupX = 0;
    int m_nPopupY = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    CSubclassedButton* m_pOK = nullptr;
    CSubclassedButton* m_pCancel = nullptr;
    CColorBankCtrl* m_pBank = nullptr;
};

// The picker hidden and let go once the current event is handled; the
// pointer cleared (nothing for none).
void ReleaseSelectColorDlg(CSelectColorDlg*& picker);
