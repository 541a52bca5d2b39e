// The mimics of an oven edited on a page: the picture library to drag from,
// a chart of the oven on which mimics are dropped and moved, and the grid of
// the oven's mimics with its buttons. The oven set-up wizard's mimics page
// and the process sheet's mimics page build it into themselves.
#pragma once

#include "kalvix/comms/ui/mimic_dialogs.h"

#include <memory>
#include <string>

class CDataExchange;
class CGMimicOvenEditor;
class CGraph;
class CMimicEditPlugin;
class CMimicFile;
class CMimicGrid;
class CMimicList;
class COven;
class CProcessFile;
class CUnitsFormatter;
class QWidget;

// The ids of the panel's controls, for the pages that hold it.
struct SOvenMimicsControlIds
{
    enum {
        IDC_LIST = 4768,
        IDC_CHART = 1979,
        IDC_GRID = 1894,
        IDC_ADD = 96,
        IDC_INSERT = 33515,
        IDC_REMOVE = 97,
        IDC_USER_PICTURE = 1651,
        IDC_ADD_MIMICS = 1765,
        IDC_ZOOM_IN = 4769,
        IDC_ZOOM_OVEN = 4770,
        IDC_LOCKED_NOTE = 2690,
        IDC_DRAG_PLACEMENT = 4779,
        IDC_DRAG_POSITION = 4778,
        IDC_LABEL = 5180,
    };
};

class COvenMimicsPanel : public SOvenMimicsControlIds
{
public:

    // Builds the controls into host; lockedNoteId: the text of the notice
    // shown while the oven may not be edited.
    COvenMimicsPanel(QWidget* host, const CUnitsFormatter* formatter, UINT lockedNoteId);
    ~COvenMimicsPanel();
    COvenMimicsPanel(const COvenMimicsPanel&) = delete;
    COvenMimicsPanel& operator=(const COvenMimicsPanel&) = delete;

    // The pictures of the mimic folder and the grid; FALSE without options.
    BOOL Initialise();
    void SetOven(COven* oven);
    // The names the chart's oven editor and mimic plug-in are made with
    // (the oven wizard's by default).
    void SetPluginNames(const char* ovenEditor, const char* mimicEditor);
    // Shows the oven: the chart made again when rebuild (or the first
    // time), the grid filled, the controls enabled by editable, the notice
    // shown by notice.
    void Activate(COven* oven, bool rebuild, bool editable, bool notice);
    // Writes the grid rows into the oven's mimics (the cell still being
    // typed once the exchange's check of it takes it).
    void Store(CDataExchange* pDX);

    void UpdateButtons();
    void LoadPictures();
    const MimicFiles& GetPictures() const { return *m_files; }
    void AddUserPicture(const CMimicFile& picture);
    void OnUserPicture();
    void OnAddMimics();
    void MimicsAdded();
    void ZoomIn();
    void ZoomToOven();

    CMimicGrid* GetGrid() const { return m_grid; }
    CMimicList* GetList() const { return m_list; }
    CGraph* GetChart() const { return m_chart; }
    CMimicEditPlugin* GetEditPlugin() const { return m_plugin.get(); }
    bool IsEditable() const { return m_bEditable; }
    UINT GetClipboardFormat() const { return m_format; }

private:
    QWidget* Add(QWidget* control, int id);
    void RebuildChart();
    void SetHorizontalRange(double low, double high);

    QWidget* m_host;
    COven* m_pOven = nullptr;
    const CUnitsFormatter* m_formatter;
    UINT m_format = 0;
    CString m_strMimicFolder;
    std::unique_ptr<MimicFiles> m_files;
    std::unique_ptr<CProcessFile> m_process;
    CGraph* m_chart = nullptr;
    std::unique_ptr<CGMimicOvenEditor> m_editor;
    std::unique_ptr<CMimicEditPlugin> m_plugin;
    CMimicGrid* m_grid = nullptr;
    CMimicList* m_list = nullptr;
    bool m_bEditable = true;
    std::string m_ovenEditorName = "OvenWizMimicsOvenEditor";
    std::string m_mimicEditorName = "OvenWizMimicEditor";
};
