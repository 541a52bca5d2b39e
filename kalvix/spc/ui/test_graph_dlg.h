// Two developer tools: a dialog showing one run in the small graph window
// with its title, legend and zooming switched on and off, and a fixed test
// correction attached to a run.
#pragma once

#include "platform/ui/dialog.h"

class CSimpleGraphView;
class CUnitsFormatter;
class CVekfile;
class QCheckBox;
class QLineEdit;

inline constexpr UINT IDD_TEST_GRAPH = 1577;
inline constexpr int IDC_TEST_GRAPH_TITLE_SHOWN = 1811;
inline constexpr int IDC_TEST_GRAPH_LEGEND_SHOWN = 1832;
inline constexpr int IDC_TEST_GRAPH_ZOOMING = 2110;
inline constexpr int IDC_TEST_GRAPH_TITLE = 2111;
inline constexpr int IDC_TEST_GRAPH_PLACE = 2109;
inline constexpr UINT IDC_TEST_GRAPH_VIEW = 1723;

class CTestGraphDialog : public CDialog
{
    Q_OBJECT

public:
    explicit CTestGraphDialog(QWidget* parent = nullptr);
    ~CTestGraphDialog() override;

    BOOL OnInitDialog() override;

    void OnTitleCheck();
    void OnLegendCheck();
    void OnZoomCheck();
    void OnTitleChanged();

    CSimpleGraphView* GetGraphView() const { return m_pGraphView; }

    // The run shown; the opener's.
    CVekfile* m_pVekfile = nullptr;

private:
    CSimpleGraphView* m_pGraphView = nullptr;
    QWidget* m_pPlace;
    QCheckBox* m_pTitleShown;
    QCheckBox* m_pLegendShown;
    QCheckBox* m_pZooming;
    QLineEdit* m_pTitle;
};

// Loads the example run of the developer folder and shows it in the dialog;
// IDCANCEL when it does not load.
int RunTestGraphDialog(const CString& examplePath, QWidget* parent);

// Gives the run a fixed six-group measurement correction and applies it
// (nothing without a units formatter or a run).
void ApplyTestMeasurementCorrection(CVekfile* run, const CUnitsFormatter* formatter);
