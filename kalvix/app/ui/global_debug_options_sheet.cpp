/*
 * Builds the debug options sheet, whose pages move values between their controls and one
 * CGlobalDebugOptions object. Each page here reaches that object through its sheet, loads its
 * members from it before the controls are filled, and writes them back in OnOK. The general page
 * also compares the program's current strings with named language packs, through a replaceable
 * reader function. The telemetry page opens the diagnostic files, either in the owner's viewer or
 * in the built-in one.
 */
#include "kalvix/app/ui/global_debug_options_sheet.h"

#include "kalvix/comms/ui/live/debug_diagnostic_file_viewer.h"

#include "kalvix/app/ui/kalvix_app.h"
#include "kalvix/options/global_debug_options.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/language_pack.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The pattern must hold exactly one %s. The cast matters because Format takes variable arguments,
// where a CString object itself would not do as a C string.
CString Formatted(const char* pattern, const CString& name)
{
    CString text;
    text.Format(pattern, static_cast<const char*>(name));
    return text;
}

// A pack's language folder: "Langpack" the installed one, "Langpack_XX" the
// letters, any other name the name itself.
bool ReadProgramPack(const CString& name, CStringTable::Texts& texts)
{
    const CKalvixApp* app = CKalvixApp::GetApp();
    if (app == nullptr)
        return false;
    // Without an application object there is no program folder to look in, and the pack then
    // counts as unreadable.
    const QString folder = kalvix::ui::ToQString(app->GetProgramFolder());
    QString language = kalvix::ui::ToQString(name);
    // "Langpack_DE" loses its first nine characters and is read as "de". "Langpack1" has no
    // underscore, so it stays whole and is read as "langpack1".
    if (language.compare(QStringLiteral("Langpack"), Qt::CaseInsensitive) == 0)
        language = kalvix::ui::CLanguagePack::CurrentLanguage();
    else if (language.startsWith(QStringLiteral("Langpack_"), Qt::CaseInsensitive))
        language = language.mid(9);
    std::string tsv;
    // A bare "Langpack_" leaves an empty language and fails here, before any file is read.
    if (language.isEmpty() || !kalvix::ui::CLanguagePack::ReadStrings(folder, language.toLower(), tsv))
        return false;
    return CStringTable::ParseTsv(tsv, texts);
}

// The pages find the debug options through their sheet.
CGlobalDebugOptions* DebugOptionsOfSheet(const CPropertySheet* sheet)
{
    // The cast gives null for a page without a sheet or in a sheet of another class, so the pages'
    // Options() can be null and their callers test it.
    const auto* own = qobject_cast<const CGlobalDebugOptionsPropertySheet*>(sheet);
    return own != nullptr ? own->GetDebugOptions() : nullptr;
}

} // namespace

// Compares ids only, not the texts behind them. With current ids 5, 9 and 70001 and a pack holding
// just 5, the result is one message, for 9: 5 is found, 70001 lies outside the checked range, and
// the OK line is left out because something was missing.
std::vector<CString> CheckLanguagePackStrings(const CStringTable::Texts& current, const std::vector<CString>& names,
                                              const PackStringReader& readPack)
{
    std::vector<CString> messages;
    for (const CString& name : names) {
        if (name.IsEmpty())
            continue;
        // Fresh for each name, so that the strings of one pack cannot hide gaps in the next.
        CStringTable::Texts texts;
        // An empty reader function is treated like a pack that cannot be read; calling it would
        // throw.
        if (!readPack || !readPack(name, texts)) {
            messages.push_back(Formatted("%s resources not found", name));
            continue;
        }
        bool missing = false;
        for (const auto& [id, text] : current) {
            if (id >= 70000 || texts.count(id) != 0)
                continue;
            CString message;
            message.Format("%s resources do not have the string %d", static_cast<const char*>(name),
                           static_cast<int>(id));
            messages.push_back(message);
            missing = true;
        }
        if (!missing)
            messages.push_back(Formatted("%s resources OK.", name));
    }
    return messages;
}

// ---------------------------------------------------------------------------

CGlobalDebugOptionsDlg::CGlobalDebugOptionsDlg() : CPropertyPage(IDD), m_readPack(ReadProgramPack)
{
    auto* form = new QFormLayout(this);
    form->addRow(AddControl(new QCheckBox(QStringLiteral("Wizard short cuts")), IDC_WIZARD_SHORTCUT));
    form->addRow(AddControl(new QCheckBox(QStringLiteral("Show developer menu")), IDC_DEVELOPER_MENU));
    auto* override = new QCheckBox(QStringLiteral("Override the oven start search"));
    form->addRow(AddControl(override, IDC_OVEN_START_OVERRIDE));
    form->addRow(QStringLiteral("Outer gradient"), AddControl(new QLineEdit, IDC_OUTER_GRADIENT));
    form->addRow(QStringLiteral("Inner gradient"), AddControl(new QLineEdit, IDC_INNER_GRADIENT));
    form->addRow(QStringLiteral("Number of gradients"), AddControl(new QLineEdit, IDC_NUMBER_GRADIENTS));
    form->addRow(QStringLiteral("Divisor"), AddControl(new QLineEdit, IDC_DIVISOR));
    form->addRow(QStringLiteral("Language pack 1"), AddControl(new QLineEdit, IDC_PACK1));
    form->addRow(QStringLiteral("Language pack 2"), AddControl(new QLineEdit, IDC_PACK2));
    auto* check = new QPushButton(QStringLiteral("Check strings"));
    form->addRow(AddControl(check, IDC_STRING_CHECK));
    // The clicked signal comes from the user's clicks and not from setting the box in code, which
    // is why OnInitDialog calls EnableOvenStartEdits itself.
    connect(override, &QCheckBox::clicked, this, [this] { EnableOvenStartEdits(); });
    connect(check, &QPushButton::clicked, this, [this] { OnStringCheck(); });
}

CGlobalDebugOptions* CGlobalDebugOptionsDlg::Options() const
{
    return DebugOptionsOfSheet(GetSheet());
}

// Serves both directions, members to controls and back. Each range check follows the exchange of
// its own field. The gradients may be 0, but the number of gradients and the divisor start at 1.
// The pack names are taken unchecked.
void CGlobalDebugOptionsDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_WIZARD_SHORTCUT, m_bWizardShortCut);
    DDX_Check(pDX, IDC_DEVELOPER_MENU, m_bShowDeveloperMenu);
    DDX_Check(pDX, IDC_OVEN_START_OVERRIDE, m_bOvenStartOverride);
    DDX_Text(pDX, IDC_OUTER_GRADIENT, m_dOuterGradient);
    DDV_MinMaxDouble(pDX, m_dOuterGradient, 0.0, 1000000.0);
    DDX_Text(pDX, IDC_INNER_GRADIENT, m_dInnerGradient);
    DDV_MinMaxDouble(pDX, m_dInnerGradient, 0.0, 1000000.0);
    DDX_Text(pDX, IDC_NUMBER_GRADIENTS, m_nNumberGradients);
    DDV_MinMaxInt(pDX, m_nNumberGradients, 1, 1000000);
    DDX_Text(pDX, IDC_DIVISOR, m_nDivisor);
    DDV_MinMaxInt(pDX, m_nDivisor, 1, 1000000);
    DDX_Text(pDX, IDC_PACK1, m_strPack1);
    DDX_Text(pDX, IDC_PACK2, m_strPack2);
}

BOOL CGlobalDebugOptionsDlg::OnInitDialog()
{
    // The members are loaded before the base call, which puts them into the controls. Without an
    // options object the defaults from the class are shown.
    if (const CGlobalDebugOptions* options = Options()) {
        m_bWizardShortCut = options->GetSkipLoggerReset();
        m_bShowDeveloperMenu = options->GetShowDeveloperMenu();
        m_bOvenStartOverride = options->GetAutoOvenStartOverride();
        m_dOuterGradient = options->GetOvenStartOuterGradient();
        m_dInnerGradient = options->GetOvenStartInnerGradient();
        m_nNumberGradients = options->GetOvenStartNumberGradients();
        m_nDivisor = options->GetOvenStartDivisor();
    }
    CPropertyPage::OnInitDialog();
    // Comes after the base call, because it reads the check box, which must already show the
    // stored override.
    EnableOvenStartEdits();
    return TRUE;
}

void CGlobalDebugOptionsDlg::EnableOvenStartEdits()
{
    // Asks the box itself and not m_bOvenStartOverride, since a click does not update the member
    // until the next data exchange.
    const auto* override = GetDlgItemAs<QCheckBox>(IDC_OVEN_START_OVERRIDE);
    const bool on = override != nullptr && override->isChecked();
    for (int id : {IDC_OUTER_GRADIENT, IDC_INNER_GRADIENT, IDC_NUMBER_GRADIENTS, IDC_DIVISOR})
        if (QWidget* edit = GetDlgItem(id))
            edit->setEnabled(on);
}

// Writes back the members, not the controls. The pack names are not stored; they serve the string
// check alone.
void CGlobalDebugOptionsDlg::OnOK()
{
    CGlobalDebugOptions* options = Options();
    if (options == nullptr)
        return;
    options->SetSkipLoggerReset(m_bWizardShortCut);
    options->SetShowDeveloperMenu(m_bShowDeveloperMenu);
    options->SetAutoOvenStartOverride(m_bOvenStartOverride);
    options->SetOvenStartOuterGradient(m_dOuterGradient);
    options->SetOvenStartInnerGradient(m_dInnerGradient);
    options->SetOvenStartNumberGradients(m_nNumberGradients);
    options->SetOvenStartDivisor(m_nDivisor);
}

void CGlobalDebugOptionsDlg::OnStringCheck()
{
    // UpdateData brings the typed pack names into the members, so it has to run first. It
    // exchanges the whole page, so a gradient out of range also stops the string check. One empty
    // name is fine; two leave nothing to check.
    if (!UpdateData(TRUE) || (m_strPack1.IsEmpty() && m_strPack2.IsEmpty()))
        return;
    // Each message gets its own box, so a pack lacking 20 strings shows 20 boxes in a row.
    for (const CString& message :
         CheckLanguagePackStrings(CStringTable::Instance().Snapshot(), {m_strPack1, m_strPack2}, m_readPack))
        AfxMessageBox(message, MB_OK);
}

// ---------------------------------------------------------------------------

CGlobalDebugTelemetryOptions::CGlobalDebugTelemetryOptions() : CPropertyPage(IDD)
{
    auto* column = new QVBoxLayout(this);
    column->addWidget(AddControl(new QCheckBox(QStringLiteral("Save diagnostic information")), IDC_SAVE_DIAGNOSTICS));
    column->addWidget(AddControl(new QCheckBox(QStringLiteral("Time stamps")), IDC_TIME_STAMPS));
    auto* diagnostics = new QPushButton(QStringLiteral("Diagnostic.txt"));
    auto* autosave = new QPushButton(QStringLiteral("Autosave.txt"));
    column->addWidget(AddControl(diagnostics, IDC_VIEW_DIAGNOSTICS));
    column->addWidget(AddControl(autosave, IDC_VIEW_AUTOSAVE));
    // Without a viewer of the owner's the files open in the telemetry file
    // viewer.
    auto view = [this](const CString& file, int mode) {
        // Looked up at the click, so the owner can set the viewer after the page is built. It
        // receives the file name only; the mode is for the built-in viewer.
        if (m_viewFile) {
            m_viewFile(file);
            return;
        }
        CDebugDiagnosticFileViewer viewer(this, mode);
        viewer.DoModal();
    };
    // The lambda takes a copy of view, because the local one is gone when the constructor returns,
    // long before a click.
    connect(diagnostics, &QPushButton::clicked, this,
            [view] { view("Diagnostic.txt", CDebugDiagnosticFileViewer::kModeDiagnostic); });
    connect(autosave, &QPushButton::clicked, this,
            [view] { view("Autosave.txt", CDebugDiagnosticFileViewer::kModeAutoSave); });
}

CGlobalDebugOptions* CGlobalDebugTelemetryOptions::Options() const
{
    return DebugOptionsOfSheet(GetSheet());
}

void CGlobalDebugTelemetryOptions::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_SAVE_DIAGNOSTICS, m_bSaveDiagnostics);
    DDX_Check(pDX, IDC_TIME_STAMPS, m_bTimeStamps);
}

BOOL CGlobalDebugTelemetryOptions::OnInitDialog()
{
    // As on the general page, the members must hold the stored values before the base call shows
    // them.
    if (const CGlobalDebugOptions* options = Options()) {
        m_bSaveDiagnostics = options->GetSaveDiagnosticInformation();
        m_bTimeStamps = options->GetTimeStampDiagnostics();
    }
    return CPropertyPage::OnInitDialog();
}

void CGlobalDebugTelemetryOptions::OnOK()
{
    if (CGlobalDebugOptions* options = Options()) {
        options->SetSaveDiagnosticInformation(m_bSaveDiagnostics);
        options->SetTimeStampDiagnostics(m_bTimeStamps);
    }
}

// ---------------------------------------------------------------------------

CGlobalDebugOptionsPropertySheet::CGlobalDebugOptionsPropertySheet(CGlobalDebugOptions* options, QWidget* parent,
                                                                   UINT selectPage)
    : CPropertySheet(CString("Global Debug Options"), parent, selectPage), m_options(options)
{
    // The order of the pages gives their index for selectPage: 0 general, 1 reflow, 2 telemetry.
    // The pages are members of the sheet and need no deleting; the options object is only pointed
    // to and must outlive the sheet.
    AddPage(&m_general);
    AddPage(&m_reflow);
    AddPage(&m_telemetry);
    // Changes count only with OK.
    if (QPushButton* apply = GetApplyButton())
        apply->hide();
}
