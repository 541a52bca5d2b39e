// The choice of a process-limits file for a profile prediction: the files of
// the tolerance-curve folder in a list, and the limits of the selected file
// shown before the user confirms. After OK the opener takes the loaded
// limits.
#pragma once

#include "platform/ui/dialog.h"

#include <memory>

class CFileListBox;
class CGlobalOptions;
class CProcessLimitsGrid;
class CRecipePredictionProcessLimits;
class CUnitsFormatter;

class CSelectProcessLimitsDlg : public CDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 3338,
        IDC_GRID = 5238,
        IDC_FILES = 5239,
        IDC_MIDPOINT_TEXT = 5240,
        IDC_LIMITS_TEXT = 5241,
        IDC_BROWSE = 5242,
        IDC_HELP_BUTTON = 2687,
    };
    static constexpr UINT IDS_FILTER = 1540;
    static constexpr UINT IDS_EXTENSION = 1541;
    static constexpr UINT IDS_KIND = 1574;

    // options: the tolerance-curve folder and its rules (null: the
    // application's).
    CSelectProcessLimitsDlg(QWidget* parent, CUnitsFormatter* formatter, CGlobalOptions* options = nullptr);
    ~CSelectProcessLimitsDlg() override;

    BOOL OnInitDialog() override;
    void OnBrowse();
    void OnSelectionChanged();
    // The limits of the last file that loaded (null before one did).
    CRecipePredictionProcessLimits* GetLimits() const { return m_limits.get(); }
    CFileListBox* GetFileList() const;
    CProcessLimitsGrid* GetGrid() const { return m_grid; }

private:
    void ShowLimitsControls(bool show);

    CUnitsFormatter* m_formatter = nullptr;
    CGlobalOptions* m_options = nullptr;
    CProcessLimitsGrid* m_grid = nullptr;
    std::unique_ptr<CRecipePredictionProcessLimits> m_limits;
};
