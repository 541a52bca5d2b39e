/*
 * Lists the correction files of the run-file folder and yields the path of one, or an empty path
 * for none. The constructor builds the controls, OnInitDialog prepares the captions and fills the
 * list, and OnSelectionChanged loads the current file and shows its probe sets. Browsing adds a
 * file to the same list and ends in the same method. m_strSelectedFile follows the selection even
 * before OK, so a caller can rely on it only after IDOK.
 */
#include "kalvix/logger/ui/select_calibration_file_dlg.h"

#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/dialogs/ui/correction_file_prompt.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace select_calibration_file_dlg {

constexpr UINT kCalibrationFilterText = 1197;
constexpr UINT kCalibrationExtensionText = 1198;
constexpr UINT kCalibrationKindText = 2392;
constexpr UINT kCalibrationNoneSelectedText = 2435;
constexpr UINT kUnnamedGroupText = 1118;
constexpr UINT kGroupSeparatorText = 2476;
constexpr UINT kPerGroupCaptionText = 2876;
constexpr UINT kVariantCaptionText = 2878;
constexpr UINT kCaptionEndText = 1547;
constexpr UINT kCalibrationTitleText = 41201;
constexpr UINT kCalibrationCaptionText = 41202;
constexpr UINT kCalibrationNoFileText = 41203;
constexpr UINT kCalibrationBrowseText = 2744;

CString CalibrationText(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

CGlobalOptions* CalibrationFileOptions()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetGlobalOptions() : nullptr;
}

}  // namespace select_calibration_file_dlg

// The lines come out in group order with none left out, so line i describes group i.
std::vector<CString> GetCorrectionProbeSetLines(const CMeasurementCorrection& correction)
{
    using namespace select_calibration_file_dlg;
    std::vector<CString> lines;
    const CString separator = CalibrationText(kGroupSeparatorText);
    for (int i = 0; i < correction.GetCorrectionProbesCount(); ++i) {
        const CMeasurementCorrectionProbes* group = correction.GetCorrectionProbes(i);
        const CString identifier =
            group->m_strProbeIdentifier.IsEmpty() ? CalibrationText(kUnnamedGroupText) : group->m_strProbeIdentifier;
        const CString probes =
            CVekfile::GetCorrectionProbeListText(&correction, 0, nullptr, false, true, i, -1, -1);
        // With "Oven" covering "1-3" and a colon as separator, a correction per group reads "1-3:
        // Oven" and another one "Oven: 1-3". In the second form a group without probes is just its
        // identifier, with no separator after it.
        if (correction.m_nUsagePerGroup == 1)
            lines.push_back(probes + separator + " " + identifier);
        else
            lines.push_back(probes.IsEmpty() ? identifier : identifier + separator + " " + probes);
    }
    return lines;
}

CSelectCalibrationFileDlg::CSelectCalibrationFileDlg(QWidget* parent) : CDialog(IDD, parent)
{
    using namespace select_calibration_file_dlg;
    setWindowTitle(kalvix::ui::ToQString(CalibrationText(kCalibrationTitleText)));
    auto* layout = new QVBoxLayout(this);
    m_files = new CFileListBox(this);
    AddControl(m_files, IDC_FILE_LIST);
    layout->addWidget(m_files, 1);
    m_browse = new QPushButton(kalvix::ui::ToQString(CalibrationText(kCalibrationBrowseText)), this);
    AddControl(m_browse, IDC_BROWSE);
    layout->addWidget(m_browse, 0, Qt::AlignLeft);
    m_caption = new QLabel(kalvix::ui::ToQString(CalibrationText(kCalibrationCaptionText)), this);
    AddControl(m_caption, IDC_GROUP_CAPTION);
    layout->addWidget(m_caption);
    m_groups = new QListWidget(this);
    AddControl(m_groups, IDC_GROUP_LIST);
    layout->addWidget(m_groups, 1);
    auto* row = new QHBoxLayout;
    auto* noFile = new QPushButton(kalvix::ui::ToQString(CalibrationText(kCalibrationNoFileText)), this);
    AddControl(noFile, IDC_NO_FILE);
    row->addWidget(noFile);
    row->addStretch(1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    row->addWidget(buttons);
    layout->addLayout(row);
    // Connected before OnInitDialog fills the list, which is why the filling has to block the
    // list's signals.
    connect(m_files, &QListWidget::currentRowChanged, this, [this] { OnSelectionChanged(); });
    connect(m_browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(noFile, &QPushButton::clicked, this, [this] { OnNoFile(); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] {
        if (IAppServices* services = GetAppServices())
            services->ShowCorrectionFactorHelp(IDD, false);
    });
}

BOOL CSelectCalibrationFileDlg::OnInitDialog()
{
    using namespace select_calibration_file_dlg;
    CDialog::OnInitDialog();
    // Has to be read before the first OnSelectionChanged, which may put another caption in the
    // label; from then on this is the copy to go back to.
    m_strDefaultCaption = kalvix::ui::ToCString(m_caption->text());
    m_strGroupCaption = CalibrationText(kPerGroupCaptionText) + CalibrationText(kCaptionEndText);
    m_strVariantCaption = CalibrationText(kVariantCaptionText) + CalibrationText(kCaptionEndText);
    // Without the options the list stays empty, and OnBrowse returns at once.
    if (CGlobalOptions* options = CalibrationFileOptions()) {
        m_browse->setVisible(options->GetFixVekfileDir() == 0);
        // Filling may move the current row. Blocking the signal avoids loading a file for each
        // move, and the one call below brings the display up to date.
        const QSignalBlocker quiet(m_files);
        m_files->Fill(options->GetVekfileDir(), CString("*") + CalibrationText(kCalibrationExtensionText),
                      options->GetSearchSubVekfileDir(), true, "");
    }
    OnSelectionChanged();
    return TRUE;
}

void CSelectCalibrationFileDlg::OnSelectionChanged()
{
    using namespace select_calibration_file_dlg;
    // Without a current row the path, the caption and the probe sets stay as they are.
    if (m_files->currentRow() < 0)
        return;
    m_strSelectedFile = m_files->GetSelectedFileName();
    CMeasurementCorrection correction;
    if (!LoadMeasurementCorrection(&correction, m_strSelectedFile, 0))
        return;
    // Use per group is tested first, so it decides the caption even if a variant is set as well.
    const CString& caption = correction.m_nUsagePerGroup == 1 ? m_strGroupCaption
                             : correction.m_nVariant != 0     ? m_strVariantCaption
                                                              : m_strDefaultCaption;
    m_caption->setText(kalvix::ui::ToQString(caption));
    m_groups->clear();
    for (const CString& line : GetCorrectionProbeSetLines(correction))
        m_groups->addItem(kalvix::ui::ToQString(line));
}

void CSelectCalibrationFileDlg::OnBrowse()
{
    using namespace select_calibration_file_dlg;
    CGlobalOptions* options = CalibrationFileOptions();
    if (options == nullptr)
        return;
    CString path;
    // Logger corrections are chosen per logger, not here.
    const auto isCalibrationFile = [](const CString& chosen) {
        // The test for a file picked by browsing: it must load and must not be a logger
        // correction. The object is thrown away, as OnSelectionChanged loads the file again for
        // display.
        CMeasurementCorrection correction;
        return LoadMeasurementCorrection(&correction, chosen, 0) && correction.m_nLoggerCorrection == 0;
    };
    if (!PromptCorrectionFile(options, kCalibrationFilterText, kCalibrationExtensionText, kCalibrationKindText,
                              isCalibrationFile, this, path))
        return;
    {
        // The blocker is confined to this block, so the list signals again afterwards, and the
        // direct call updates the display once whatever AddFile does to the current row.
        const QSignalBlocker quiet(m_files);
        m_files->AddFile(path, true);
    }
    OnSelectionChanged();
}

void CSelectCalibrationFileDlg::OnNoFile()
{
    // Ends the dialog directly, because OnOK would demand a current row and put its path back.
    // IDOK with an empty path tells the caller that no file is to be used.
    m_strSelectedFile.Empty();
    EndDialog(IDOK);
}

void CSelectCalibrationFileDlg::OnOK()
{
    // OK without a row keeps the dialog open; going on without a file takes the separate button.
    if (m_files->currentRow() < 0) {
        AfxMessageBox(select_calibration_file_dlg::CalibrationText(select_calibration_file_dlg::kCalibrationNoneSelectedText),
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_strSelectedFile = m_files->GetSelectedFileName();
    EndDialog(IDOK);
}
