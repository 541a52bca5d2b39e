#pragma once
// The start-up menus of the kiln, multi-logger and oven variants: large
// picture buttons for the common tasks (run files, process, oven, product or
// recipe set-up, tolerance curves, logger programming ...), a version line
// and a check box whose flag the caller sets and reads. A button ends the
// menu with its command code; closing it gives IDCANCEL. The set-up button
// asks which kind of set-up first and stays open when that is cancelled.

#include "platform/ui/dialog.h"

#include <vector>

class CHoverControl;

class CKelvoStartupMenu : public CDialog
{
    Q_OBJECT

public:
    enum {
        IDC_VERSION = 1316,
        IDC_CHECK = 1375,
        IDC_PANEL = 1322,
        IDC_PANEL_FRAME = 1389,
        IDC_HELP_COMMAND = 9,
        IDC_OPEN_RUNS = 1326,
        IDC_PROCESS = 1342,
        IDC_SETUP = 1346,
        IDC_TOLERANCE = 1350,
        IDC_PROFILE = 1357,
        IDC_LOAD_PROFILE = 1360,
        IDC_CURE_VALUE = 5335,
        IDC_BAKE_CHART = 1362,
        IDC_SPARE = 1361,
        IDC_SPC = 1351,
    };
    static constexpr int kSetUpCode = 1918;

    ~CKelvoStartupMenu() override;

    void SetCheckFlag(int flag) { m_nCheckFlag = flag != 0 ? 1 : 0; }
    int GetCheckFlag() const { return m_nCheckFlag; }
    BOOL OnInitDialog() override;
    // A button's command: the menu ends with its code (the set-up button
    // with the kind chosen).
    void OnButton(int control);
    CHoverControl* GetButton(int control) const;

protected:
    struct SMenuButton
    {
        int control;
        int code;
        UINT bitmap;
        UINT heading;
        UINT description;
    };
    CKelvoStartupMenu(UINT templateId, std::vector<SMenuButton> buttons, QWidget* parent);
    // The variant's own moves once the buttons exist.
    virtual void LayOutVariant() {}
    // Moves a control by dy and grows it by dh.
    void ShiftControl(int id, int dy, int dh);
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<SMenuButton> m_buttonTable;
    std::vector<CHoverControl*> m_buttons;
    int m_nCheckFlag = 0;
};

class CKilnKelvoStartupDlg : public CKelvoStartupMenu
{
    Q_OBJECT
public:
    enum { IDD = 3065 };
    explicit CKilnKelvoStartupDlg(QWidget* parent = nullptr);
};

class CMultiKelvoStartupDlg : public CKelvoStartupMenu
{
    Q_OBJECT
public:
    enum { IDD = 3047 };
    explicit CMultiKelvoStartupDlg(QWidget* parent = nullptr);

protected:
    void LayOutVariant() override;
};

class COvenKelvoStartupDlg : public CKelvoStartupMenu
{
    Q_OBJECT
public:
    enum { IDD = 3011 };
    explicit COvenKelvoStartupDlg(QWidget* parent = nullptr);
    int IsBakeChartShown() const { return m_bBakeChartShown; }

protected:
    void LayOutVariant() override;

private:
    int m_bBakeChartShown = 0;
};
