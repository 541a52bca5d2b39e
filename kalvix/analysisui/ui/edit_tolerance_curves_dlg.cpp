/*
 * Builds a small window of labels and buttons in code and, when it is initialised, clones the
 * recipe's selected tolerance curves so that RestoreCurves can later write the saved probe values
 * back. The recipe is looked up again from the run by the methods that need it, and a missing run,
 * process file or recipe makes them return early. OK and Cancel both hide the window, end the
 * dialog and only then report true or false through the callback. Cancel itself restores nothing,
 * so the copies must still exist when the callback runs.
 */
#include "kalvix/analysisui/ui/edit_tolerance_curves_dlg.h"

#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace edit_tolerance_curves_local {
constexpr UINT kCaption = 1833;
constexpr UINT kExplanation = 1835;

// Follows run, process file and recipe in turn and gives null as soon as one link is missing, so
// callers need a single check. The recipe still belongs to the process file.
CRecipe* RecipeOf(const CVekfile* run)
{
    const CProcessFile* file = run != nullptr ? run->GetProcessFile() : nullptr;
    return file != nullptr ? file->GetRecipe() : nullptr;
}
} // namespace edit_tolerance_curves_local

CEditToleranceCurvesDlg::CEditToleranceCurvesDlg(CVekfile* run, std::function<void(bool)> endEditing,
                                                 QWidget* parent)
    : CDialog(IDD, parent), m_pRun(run), m_endEditing(std::move(endEditing))
{
    // The controls are made here and not in OnInitDialog, because OnInitDialog already looks them
    // up by id to show, hide and fill them.
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel;
    text->setWordWrap(true);
    layout->addWidget(AddControl(text, IDC_TEXT));
    layout->addWidget(AddControl(new QLabel, IDC_PASSWORD_NOTE));
    layout->addWidget(AddControl(new QLabel, IDC_LOCKED_NOTE));
    auto* ok = new QPushButton(QStringLiteral("OK"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    layout->addWidget(AddControl(ok, IDOK));
    layout->addWidget(AddControl(cancel, IDCANCEL));
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CEditToleranceCurvesDlg::~CEditToleranceCurvesDlg() = default;

BOOL CEditToleranceCurvesDlg::OnInitDialog()
{
    using namespace edit_tolerance_curves_local;
    CDialog::OnInitDialog();
    CRecipe* recipe = RecipeOf(m_pRun);
    if (recipe == nullptr)
        return TRUE;
    // Clearing first keeps index i matched to curve i if the dialog is initialised again;
    // otherwise new copies would follow the old ones.
    m_copies.clear();
    const int count = recipe->GetToleranceCurveCount(0);
    for (int i = 0; i < count; ++i) {
        const CToleranceCurve* curve = recipe->GetToleranceCurve(i);
        // Unselected curves keep an empty place: copy i is curve i's.
        std::unique_ptr<CToleranceCurve> copy;
        // With three curves of which 0 and 2 are selected, the list becomes copy, null, copy, and
        // GetCopy(1) returns null.
        if (curve != nullptr && recipe->IsToleranceCurveSelected(i))
            copy.reset(dynamic_cast<CToleranceCurve*>(curve->Clone()));
        m_copies.push_back(std::move(copy));
    }
    // The run and its file need no null check here, since RecipeOf has just found a recipe through
    // them.
    const CProcessFile* file = m_pRun->GetProcessFile();
    const bool locked = file->IsPasswordProtected() && !file->IsUnlocked();
    GetDlgItem(IDC_PASSWORD_NOTE)->setVisible(file->IsPasswordProtected() != 0);
    GetDlgItem(IDC_LOCKED_NOTE)->setVisible(locked);
    if (auto* note = GetDlgItemAs<QLabel>(IDC_PASSWORD_NOTE))
        note->setStyleSheet(locked ? QStringLiteral("color: red") : QStringLiteral("color: black"));
    setWindowTitle(QString::fromLocal8Bit(
        LoadWizardString(static_cast<UINT>(GetIndustryResourceId(static_cast<int>(kCaption), kIndustryResourceText)))
            .GetString()));
    SetDlgItemText(IDC_TEXT, LoadWizardString(kExplanation));
    return TRUE;
}

const CToleranceCurve* CEditToleranceCurvesDlg::GetCopy(int index) const
{
    return index >= 0 && index < GetCopyCount() ? m_copies[static_cast<std::size_t>(index)].get() : nullptr;
}

bool CEditToleranceCurvesDlg::IsPasswordNoteRed() const
{
    const CProcessFile* file = m_pRun != nullptr ? m_pRun->GetProcessFile() : nullptr;
    return file != nullptr && file->IsPasswordProtected() && !file->IsUnlocked();
}

void CEditToleranceCurvesDlg::RestoreCurves()
{
    CRecipe* recipe = edit_tolerance_curves_local::RecipeOf(m_pRun);
    if (recipe == nullptr)
        return;
    for (int i = 0; i < recipe->GetToleranceCurveCount(0) && i < GetCopyCount(); ++i) {
        CToleranceCurve* curve = recipe->GetToleranceCurve(i);
        const CToleranceCurve* copy = GetCopy(i);
        // The selection is tested again because it may differ from the one at opening: a curve
        // selected since then has no copy, and one no longer selected is left as it is.
        if (curve == nullptr || copy == nullptr || !recipe->IsToleranceCurveSelected(i))
            continue;
        // Values are copied into the curve's existing probe results, so pointers to those objects
        // stay valid. The shorter of the two probe lists sets the limit.
        for (int j = 0; j < curve->GetProbeCount(true) && j < copy->GetProbeCount(true); ++j) {
            CProbeResult* probe = curve->GetProbeResult(j, false, true);
            const CProbeResult* saved = copy->GetProbeResult(j, false, true);
            if (probe != nullptr && saved != nullptr)
                probe->CopyFrom(saved);
        }
    }
}

void CEditToleranceCurvesDlg::OnOK()
{
    CRecipe* recipe = edit_tolerance_curves_local::RecipeOf(m_pRun);
    // A failed UpdateData leaves the window open and the callback uncalled, so editing goes on.
    if (recipe == nullptr || !UpdateData(TRUE))
        return;
    hide();
    for (int i = 0; i < recipe->GetToleranceCurveCount(0); ++i)
        if (recipe->IsToleranceCurveSelected(i) && recipe->GetToleranceCurve(i) != nullptr)
            recipe->GetToleranceCurve(i)->UpdateFullZoom();
    EndDialog(IDOK);
    // The callback comes last, after the zoom of the edited curves has been updated and the dialog
    // has ended; it may be empty.
    if (m_endEditing)
        m_endEditing(true);
}

void CEditToleranceCurvesDlg::OnCancel()
{
    hide();
    EndDialog(IDCANCEL);
    if (m_endEditing)
        m_endEditing(false);
}
