// The mimics of an oven: pictures placed along the oven and drawn with it on
// charts. CMimicGrid lists an oven's mimics (picture, position, placement),
// CMimicList the pictures that can be dragged onto the oven chart, and
// COvenSetupWizardMimicsDlg is the oven set-up page that joins them with the
// chart. A drag carries a token of the drag registry, never an address.
#pragma once

#include "grid/grid.h"
#include "kalvix/comms/ui/mimic_dialogs.h"
#include "kalvix/setup/ui/oven/oven_mimics_panel.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <QListWidget>

#include <functional>
#include <memory>
#include <vector>

class CGMimicOvenEditor;
class CGraph;
class CMimicEditPlugin;
class COven;
class CProcessFile;
class CUnitsFormatter;

// Placement codes by drop-down index: above (2), on (0), below (3) the oven.
int MimicPlacementOfIndex(int index);
int MimicIndexOfPlacement(int placement);

class CMimicGrid : public CGXGrid
{
    Q_OBJECT

public:
    enum { kPictureColumn = 1, kPositionColumn = 2, kPlacementColumn = 3 };

    explicit CMimicGrid(QWidget* parent = nullptr);
    ~CMimicGrid() override;

    void SetUnitsFormatter(const CUnitsFormatter* formatter) { m_formatter = formatter; }
    void SetOven(COven* oven);
    COven* GetOven() const { return m_oven; }
    // Fills the picture drop-down: one item per picture with its bitmap.
    void SetMimicFiles(const MimicFiles* files);
    // Called with the index of the changed mimic, -1 when any may have.
    void SetChangeHandler(std::function<void(int)> handler) { m_changed = std::move(handler); }
    void SetupColumns();
    void Refresh(int index);
    // A new mimic at the end, showing the given picture of the list (the
    // first when none is given or it is out of range).
    void AddMimic(int picture = -1);
    void InsertMimic();
    void RemoveMimic();
    void StoreRow(int row, int column);
    void StoreAllRows();
    bool IsPlaceholderShown() const { return m_bPlaceholder; }
    // A cell's value was stored: the row's mimic follows it (a moved
    // position re-sorts the mimics).
    void OnCellStored(int row, int column);

private:
    void ShowRow(int row);
    void MakeRowCells(int row);
    void ShowPlaceholder();
    void Changed(int index);

    COven* m_oven = nullptr;
    bool m_bTimed = false;
    const MimicFiles* m_files = nullptr;
    const CUnitsFormatter* m_formatter = nullptr;
    std::function<void(int)> m_changed;
    bool m_bPlaceholder = false;
    bool m_bFilling = false;   // the grid writes its own cells
};

class CMimicList : public QListWidget
{
    Q_OBJECT

public:
    explicit CMimicList(QWidget* parent = nullptr);
    ~CMimicList() override;

    void SetMimicFiles(const MimicFiles* files);
    void SetClipboardFormat(UINT format) { m_format = format; }
    // The drag data of an item: the registered token of its picture; null
    // without a format or out of range.
    class QMimeData* MakeDragData(int item);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    // Without a button held, the item under the mouse becomes the selection.
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void RevokeTokens();

    const MimicFiles* m_files = nullptr;
    UINT m_format = 0;
};

// The controls are the mimics panel's.
class COvenSetupWizardMimicsDlg : public CWizardDlgBase, public SOvenMimicsControlIds
{
    Q_OBJECT

public:
    enum {
        IDD = 3075,
    };

    COvenSetupWizardMimicsDlg(CWizard* wizard, COven* oven, const CUnitsFormatter* formatter);
    ~COvenSetupWizardMimicsDlg() override;

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
    void OnActivatePage(BOOL show, BOOL forward) override;

    void UpdateButtons();
    // Loads the pictures of the mimic folder and those of the oven's mimics
    // that the folder lacks.
    void LoadPictures();
    const MimicFiles& GetPictures() const;
    // A picture joins the pictures, the list and the grid's choices.
    void AddUserPicture(const CMimicFile& picture);
    // The user's own picture made into a mimic picture (its dialog).
    void OnUserPicture();
    // Rows of mimics placed at once (its dialog); the grid and the chart
    // show them after OK.
    void OnAddMimics();
    // After mimics were added elsewhere: the rows, the chart and the buttons.
    void MimicsAdded();
    CMimicGrid* GetGrid() const;
    CMimicList* GetList() const;
    CMimicEditPlugin* GetEditPlugin() const;
    bool IsEditable() const;
    UINT GetClipboardFormat() const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    COven* m_pOven;
    std::unique_ptr<COvenMimicsPanel> m_panel;
};
