/*
 * Builds a dialog of run previews and turns the user's selection into a bit mask. The list of
 * previews runs parallel to the list of runs, with null where a run has no preview, so an index
 * into one is valid for the other and gives the bit in the mask. A right click travels from the
 * preview as a registered window message back to the dialog, which then changes the selection of
 * all previews. The mask and the check box result are filled in only on OK, and the run list is
 * not owned and must outlive the dialog's setup.
 */
#include "kalvix/app/ui/download_multiple_runs_dialog.h"

#include "kalvix/app/ui/download_vekfile_previewer.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/logger/ui/logger_reset_or_download_completed_dlg.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cstdio>
#include <string>

namespace {

constexpr int kPreviewColumns = 5;
constexpr int kFirstPreviewId = 1111;
constexpr UINT kPreviewFontFace = 510;

} // namespace

QFont MultipleRunsPreviewFont(const QFont& base)
{
    // The face of string 510, the height of the program's warning texts
    // (string 1375, in points).
    QFont font(base);
    const std::string face = LoadStringText(kPreviewFontFace);
    // Without a face in the string table the family of the base font stays.
    if (!face.empty())
        font.setFamily(QString::fromStdString(face));
    font.setPointSize(CLoggerResetOrDownloadCompletedDlg::WarningFontHeight());
    font.setBold(true);
    return font;
}

CDownloadMultipleRunsDialog::CDownloadMultipleRunsDialog(QWidget* parent, const CDownloadFileList* runs,
                                                         int loggerType)
    : CDialog(IDD_DOWNLOAD_MULTIPLE_RUNS, parent), m_pRuns(runs), m_nLoggerType(loggerType)
{
}

CDownloadMultipleRunsDialog::~CDownloadMultipleRunsDialog() = default;

BOOL CDownloadMultipleRunsDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    const int count = m_pRuns != nullptr ? static_cast<int>(m_pRuns->size()) : 0;
    int withPreview = 0;
    // Counted ahead of the loop that makes the previews, because the title above them needs the
    // number.
    for (int i = 0; i < count; ++i)
        withPreview += (*m_pRuns)[static_cast<size_t>(i)] != nullptr &&
                               (*m_pRuns)[static_cast<size_t>(i)]->GetVekfile() != nullptr
                           ? 1
                           : 0;
    CString format;
    // The fallback text has the same two placeholders, so the replacements below work either way.
    if (!format.LoadString(kMultipleRunsTitleString) || format.IsEmpty())
        format = "%1: %2 runs";
    char number[16];
    std::snprintf(number, sizeof number, "%d", withPreview);
    m_strTitle = format;
    m_strTitle.Replace("%1", CString(GetLoggerTypeName(m_nLoggerType).c_str()));
    m_strTitle.Replace("%2", CString(number));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(kalvix::ui::ToQString(m_strTitle), this);
    AddControl(title, 5310);
    layout->addWidget(title);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    CString label;
    label.LoadString(kMultipleRunsLabelString);
    const QFont bold = MultipleRunsPreviewFont(font());
    int made = 0;
    for (int i = 0; i < count; ++i) {
        CDownloadFile* entry = (*m_pRuns)[static_cast<size_t>(i)];
        // The null entry keeps later previews at the index of their run. With runs 0 and 2
        // previewed and run 1 empty, the list is preview, null, preview. Runs past the last slot
        // are treated the same way and can't be chosen.
        if (entry == nullptr || entry->GetVekfile() == nullptr || made >= kMultipleRunsSlots) {
            m_previews.push_back(nullptr);
            continue;
        }
        char name[32];
        std::snprintf(name, sizeof name, "MultipleRun%d", i);
        auto* preview = new CDownloadVekfilePreviewerControl(entry, CString(name), this);
        preview->setFont(bold);
        // Numbers count the previews made, from 1, and not the runs: in the example above run 2
        // gets number 2. A right click reports this number, so it must not be used as a run index.
        preview->m_nPreviewNumber = made + 1;
        preview->m_strLabel = label;
        preview->m_onRightClick = [this](int previewNumber) {
            SendMessage(this, PreviewRightButtonMessage(), static_cast<WPARAM>(previewNumber), 0);
        };
        AddControl(preview, kFirstPreviewId + i);
        preview->setMinimumSize(140, 110);
        // Five to a row: the seventh preview, with made at 6, goes to row 1, column 1.
        grid->addWidget(preview, made / kPreviewColumns, made % kPreviewColumns);
        m_previews.push_back(preview);
        ++made;
    }
    // Ticked, the chosen runs are downloaded into one run file.
    m_pCheck = new QCheckBox(QStringLiteral("Combine the chosen runs into one run file"), this);
    AddControl(m_pCheck, IDC_MULTIPLE_RUNS_CHECK);
    layout->addWidget(m_pCheck);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] {
        if (IAppServices* services = GetAppServices())
            services->ShowDialogHelp(IDD_DOWNLOAD_MULTIPLE_RUNS);
    });
    layout->addWidget(buttons);
    // Receives what the right-click callbacks above send; the preview number travels in the first
    // message parameter.
    kalvix::ui::OnWindowMessage(this, PreviewRightButtonMessage(), [this](CWindowMessageEvent& event) {
        OnPreviewRightClick(static_cast<int>(event.m_wParam));
        return 0;
    });
    return TRUE;
}

CDownloadVekfilePreviewerControl* CDownloadMultipleRunsDialog::GetPreview(int run) const
{
    // A run index outside the list gives null, just like a run without a preview.
    return run >= 0 && run < static_cast<int>(m_previews.size()) ? m_previews[static_cast<size_t>(run)] : nullptr;
}

int CDownloadMultipleRunsDialog::GetPreviewCount() const
{
    int count = 0;
    for (const auto* preview : m_previews)
        count += preview != nullptr ? 1 : 0;
    return count;
}

// Works like a switch between one and all. With previews 1, 2 and 3 selected, a right click on 2
// leaves only 2 selected; a second right click on 2 selects all three again. An unknown number
// changes nothing.
void CDownloadMultipleRunsDialog::OnPreviewRightClick(int previewNumber)
{
    CDownloadVekfilePreviewerControl* clicked = nullptr;
    int selected = 0;
    CDownloadVekfilePreviewerControl* onlySelected = nullptr;
    for (auto* preview : m_previews) {
        if (preview == nullptr)
            continue;
        if (preview->m_nPreviewNumber == previewNumber)
            clicked = preview;
        // Counting stops at 2, as the test below only asks whether exactly one is selected.
        if (preview->IsSelected() && selected < 2) {
            ++selected;
            onlySelected = preview;
        }
    }
    if (clicked == nullptr)
        return;
    // Must be worked out before the loop below starts to change the selection.
    const bool selectAll = selected == 1 && onlySelected == clicked;
    for (auto* preview : m_previews)
        if (preview != nullptr)
            preview->SetSelected(selectAll || preview == clicked ? 1 : 0);
}

void CDownloadMultipleRunsDialog::OnOK()
{
    m_selectionMask = 0;
    // Bits follow the run index, so runs 0 and 2 chosen give 1 + 4 = 5. With nothing selected the
    // mask is 0 and the dialog still closes with IDOK.
    for (int i = static_cast<int>(m_previews.size()) - 1; i >= 0; --i)
        if (m_previews[static_cast<size_t>(i)] != nullptr && m_previews[static_cast<size_t>(i)]->IsSelected())
            m_selectionMask |= 1u << i;
    m_nCheckResult = m_pCheck != nullptr && m_pCheck->isChecked() ? 1 : 0;
    EndDialog(IDOK);
}
