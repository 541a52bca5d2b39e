// The results export of an SPC: its values as a table, the results grid of
// the analysis view (or a picture of the view), or the SPC graph as a
// picture; tables go to the clipboard or a text or CSV file.
#pragma once

#include "platform/ui/dialog.h"

#include <functional>

class CGlobalOptions;
class CTrendAnalysis;
class CUnitsFormatter;
class QLineEdit;

inline constexpr UINT IDD_SPC_RESULTS_EXPORT = 3108;
inline constexpr int IDC_SPC_EXPORT_VALUES = 4859;
inline constexpr int IDC_SPC_EXPORT_GRID = 4860;
inline constexpr int IDC_SPC_EXPORT_GRAPH = 1709;
inline constexpr int IDC_SPC_EXPORT_CSV = 1912;
inline constexpr int IDC_SPC_EXPORT_TEXT = 1911;
inline constexpr int IDC_SPC_EXPORT_TO_FILE = 1822;
inline constexpr int IDC_SPC_EXPORT_FILE_NAME = 4870;
inline constexpr int IDC_SPC_EXPORT_PICTURE = 4874;
inline constexpr int IDC_SPC_EXPORT_BROWSE = 4871;

class CSPCResultsExportDlg : public CDialog
{
    Q_OBJECT

public:
    // The ways out the dialog does not own: the grid of the analysis view
    // (csv, to a file, the file name without extension) and the graph.
    struct SOutlets
    {
        std::function<bool(bool csv, bool toFile, const CString& fileName)> exportGrid;
        std::function<void()> copyGraph;
    };
    CSPCResultsExportDlg(QWidget* parent, const CTrendAnalysis* trend, CUnitsFormatter* formatter,
                         CGlobalOptions* options, SOutlets outlets);

    // Set when the user asked for a picture of the view instead of the grid.
    int m_bPicture = 0;
    // What reached the clipboard or a file.
    bool m_bWroteSomething = false;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void UpdateControls();
    // Chooses the file through the program's save dialog.
    void OnBrowse();

private:
    // The file name without extension, after the folder and overwrite
    // checks; false keeps the dialog open.
    bool CheckFileName(CString& base);

    const CTrendAnalysis* m_pTrend;
    CUnitsFormatter* m_pFormatter;
    CGlobalOptions* m_pOptions;
    SOutlets m_outlets;
    QLineEdit* m_fileName = nullptr;
};
