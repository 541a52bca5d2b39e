/*
 * Shows one loaded run in a graph view with live switches for title, legend and zooming, and
 * separately puts a fixed correction table on a run. RunTestGraphDialog loads the run, hands the
 * dialog a plain pointer to it and blocks in DoModal. OnInitDialog then creates the view and
 * brings view and controls to the same starting state. From there each control's handler copies
 * its own state into the view. ApplyTestMeasurementCorrection uses no dialog and works directly on
 * the run it is given.
 */
#include "kalvix/spc/ui/test_graph_dlg.h"

#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/views/simple_graph_view.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/run/vekfile.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <memory>

namespace test_graph_dlg {
const char* const kUntitledTitle = "Untitled";

struct STestCorrectionGroup
{
    unsigned probe;
    std::vector<std::pair<double, double>> points;   // reference, reading (degrees C)
};

// One entry becomes one set of correction probes. The deviation is reading minus reference and may
// change sign within a group: probe 4 reads 1.0 high at 100, 2.5 low at 200 and 5.5 high at 750.
// Probe 5 has no deviation, and probe 6 has a single point.
const STestCorrectionGroup kTestCorrection[] = {
    {1, {{200, 201.5}, {400, 401.5}}},
    {2, {{200, 198.5}, {400, 401.0}}},
    {3, {{200, 201.5}, {400, 400.5}, {600, 602.0}, {800, 799.5}, {1000, 1001.0}}},
    {4, {{100, 101.0}, {200, 197.5}, {750, 755.5}}},
    {5, {{0, 0}, {500, 500}, {1000, 1000}}},
    {6, {{400, 401.5}}},
};
} // namespace test_graph_dlg

CTestGraphDialog::CTestGraphDialog(QWidget* parent) : CDialog(IDD_TEST_GRAPH, parent)
{
    setWindowTitle(QStringLiteral("Test Graph"));
    resize(640, 480);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QGridLayout;
    m_pTitleShown = new QCheckBox(QStringLiteral("Title"), this);
    m_pLegendShown = new QCheckBox(QStringLiteral("Legend"), this);
    m_pZooming = new QCheckBox(QStringLiteral("Zooming"), this);
    m_pTitle = new QLineEdit(this);
    AddControl(m_pTitleShown, IDC_TEST_GRAPH_TITLE_SHOWN);
    AddControl(m_pLegendShown, IDC_TEST_GRAPH_LEGEND_SHOWN);
    AddControl(m_pZooming, IDC_TEST_GRAPH_ZOOMING);
    AddControl(m_pTitle, IDC_TEST_GRAPH_TITLE);
    row->addWidget(m_pTitleShown, 0, 0);
    row->addWidget(m_pLegendShown, 0, 1);
    row->addWidget(m_pZooming, 0, 2);
    row->addWidget(m_pTitle, 1, 0, 1, 3);
    layout->addLayout(row);
    m_pPlace = new QWidget(this);
    AddControl(m_pPlace, IDC_TEST_GRAPH_PLACE);
    layout->addWidget(m_pPlace, 1);
    // clicked fires for user clicks but not for setChecked, so setting the boxes from code does
    // not reach these handlers.
    connect(m_pTitleShown, &QCheckBox::clicked, this, [this] { OnTitleCheck(); });
    connect(m_pLegendShown, &QCheckBox::clicked, this, [this] { OnLegendCheck(); });
    connect(m_pZooming, &QCheckBox::clicked, this, [this] { OnZoomCheck(); });
    // editingFinished comes on Enter or when the field loses focus, so the graph title does not
    // follow each keystroke.
    connect(m_pTitle, &QLineEdit::editingFinished, this, [this] { OnTitleChanged(); });
}

CTestGraphDialog::~CTestGraphDialog()
{
    // Runs before the base class destroys the child widgets, so the view leaves its parent first
    // and is not deleted twice. The pointer is still null if OnInitDialog never ran.
    delete m_pGraphView;
}

BOOL CTestGraphDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_pGraphView = new CSimpleGraphView;
    m_pGraphView->Create(m_pPlace, IDC_TEST_GRAPH_VIEW);
    // The graph fills its place, also when the dialog is resized.
    auto* fill = new QVBoxLayout(m_pPlace);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(m_pGraphView);
    m_pGraphView->SetTitleText(test_graph_dlg::kUntitledTitle);
    m_pGraphView->SetTitleVisible(TRUE);
    m_pGraphView->SetLegendVisible(TRUE);
    m_pGraphView->SetZoomEnabled(TRUE);
    // m_pVekfile must be set before the dialog is run, as it is passed on only here.
    m_pGraphView->SetVekfile(m_pVekfile);
    m_pGraphView->show();
    m_pTitleShown->setChecked(true);
    m_pLegendShown->setChecked(true);
    m_pZooming->setChecked(true);
    m_pTitle->setText(QString::fromLatin1(test_graph_dlg::kUntitledTitle));
    return TRUE;
}

void CTestGraphDialog::OnTitleCheck()
{
    // The view exists only from OnInitDialog on.
    if (m_pGraphView != nullptr)
        m_pGraphView->SetTitleVisible(m_pTitleShown->isChecked() ? TRUE : FALSE);
    update();
}

void CTestGraphDialog::OnLegendCheck()
{
    if (m_pGraphView != nullptr)
        m_pGraphView->SetLegendVisible(m_pLegendShown->isChecked() ? TRUE : FALSE);
    update();
}

void CTestGraphDialog::OnZoomCheck()
{
    if (m_pGraphView != nullptr)
        m_pGraphView->SetZoomEnabled(m_pZooming->isChecked() ? TRUE : FALSE);
    update();
}

void CTestGraphDialog::OnTitleChanged()
{
    if (m_pGraphView != nullptr)
        m_pGraphView->SetTitleText(m_pTitle->text().toStdString());
    update();
}

int RunTestGraphDialog(const CString& examplePath, QWidget* parent)
{
    // Declared before the dialog, so the run is destroyed after it and outlives the view's use of
    // it.
    auto run = std::make_unique<CVekfile>(0);
    CString error;
    if (examplePath.IsEmpty() || !LoadVekfile(run.get(), examplePath, error, 0))
        return IDCANCEL;
    CTestGraphDialog dialog(parent);
    dialog.m_pVekfile = run.get();
    return static_cast<int>(dialog.DoModal());
}

void ApplyTestMeasurementCorrection(CVekfile* run, const CUnitsFormatter* formatter)
{
    using namespace test_graph_dlg;
    if (run == nullptr || formatter == nullptr)
        return;
    run->UpdateFullZoom();
    auto* correction = new CMeasurementCorrection;
    for (const STestCorrectionGroup& group : kTestCorrection) {
        CMeasurementCorrectionProbes probes;
        for (const auto& [reference, reading] : group.points)
            probes.AddSetPoint(CMeasurementCorrectionSetPoint(reference, reading, reading));
        probes.AddProbe(group.probe);
        // The group's points and probe are in place before the coefficients are worked out, and
        // the group joins the correction only afterwards.
        probes.CalculateCoefficients();
        correction->AddCorrectionProbes(&probes);
    }
    run->SetMeasurementCorrection(correction, false);
    // The flag is 0 for temperature unit 1 and 1 for every other unit.
    run->ApplyMeasurementCorrections(formatter->GetTemperatureUnit() != 1 ? 1 : 0);
}
