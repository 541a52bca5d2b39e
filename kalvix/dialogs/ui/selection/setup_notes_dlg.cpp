/*
 * Shows one check box for each kind of notes and moves their states to and from the print options.
 * A single table ties each control id to a CPrintOptions member, so building, loading in
 * OnInitDialog and saving in OnOK all walk the same rows.
 */
#include "kalvix/dialogs/ui/selection/setup_notes_dlg.h"

#include "kalvix/foundation/ui/industry_text.h"
#include "kalvix/reports/print_options.h"

#include <QCheckBox>
#include <QPushButton>

namespace setup_notes_dlg {
// The pointer to member lets one loop read and write four separate fields; a further choice needs
// a row here and room in the fixed layout.
struct SNotesBox
{
    int id;
    int CPrintOptions::*field;
    const char* label;
};
// In the order the choices are written.
constexpr SNotesBox kNotesBoxes[] = {
    {CSetupNotesDlg::IDC_PROCESS_NOTES, &CPrintOptions::ShowProcessNotesInPrintOut, "Process file notes"},
    {CSetupNotesDlg::IDC_OVEN_NOTES, &CPrintOptions::ShowOvenNotesInPrintOut, "Oven notes"},
    {CSetupNotesDlg::IDC_RECIPE_NOTES, &CPrintOptions::ShowRecipeNotesInPrintOut, "Recipe notes"},
    {CSetupNotesDlg::IDC_PRODUCT_NOTES, &CPrintOptions::ShowProductNotesInPrintOut, "Product notes"},
};
} // namespace setup_notes_dlg

CSetupNotesDlg::CSetupNotesDlg(QWidget* parent, CPrintOptions* options) : CDialog(IDD, parent), m_options(options)
{
    resize(260, 170);
    int top = 12;
    for (const auto& box : setup_notes_dlg::kNotesBoxes) {
        auto* check = new QCheckBox(QString::fromLatin1(box.label), this);
        check->setGeometry(12, top, 236, 22);
        AddControl(check, box.id);
        top += 28;
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(82, 132, 80, 26);
    AddControl(ok, IDOK);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setGeometry(168, 132, 80, 26);
    AddControl(cancel, IDCANCEL);
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

BOOL CSetupNotesDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // This replaces the fixed label that the constructor gave the oven box; the other three keep
    // theirs.
    SetDlgItemTextFromResource(this, IDC_OVEN_NOTES, IDS_OVEN_NOTES);
    if (m_options != nullptr)
        for (const auto& box : setup_notes_dlg::kNotesBoxes)
            CheckDlgButton(box.id, m_options->*box.field != 0 ? 1 : 0);
    return FALSE;
}

void CSetupNotesDlg::OnOK()
{
    // A field holding any non-zero number is shown as checked and is written back as exactly 1.
    // Without options nothing is stored, yet the dialog still ends with IDOK.
    if (m_options != nullptr)
        for (const auto& box : setup_notes_dlg::kNotesBoxes)
            m_options->*box.field = IsDlgButtonChecked(box.id) != 0 ? 1 : 0;
    EndDialog(IDOK);
}
