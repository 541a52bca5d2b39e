/*
 * Builds the dialog that picks certificates from the current run or from a logger, and writes the
 * choice as a print job into the shared print settings. The constructor makes the controls and
 * registers them by id; OnInitDialog then fills them, and the other methods find them again by
 * those ids. OnOK drives the rest: with the PDF box checked, ExchangePdf and PreparePdfPath must
 * both succeed before a source is used. Nothing is printed here; the caller acts on the settings
 * and on GetPdfResult after the dialog has ended.
 */
#include "kalvix/reports/ui/settings/print_calibration_cert_dlg.h"
#include "platform/ui/qt_convert.h"

#include "kalvix/controls/ui/bullet_point_list.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/logger/cal_cert_info.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/reports/ui/printview/print_to_pdf_dlg.h"
#include "kalvix/storage/ui/path_window.h"
#include "platform/afx/datetime.h"
#include "platform/afx/system_path.h"
#include "platform/ui/message_box.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

constexpr int kCertificateReportType = 17;
constexpr int kCertificatePdfWriteThenOpen = 1;
constexpr UINT kCertNoRunCertificates = 1654;
constexpr UINT kCertPdfPrefix = 1696;
constexpr UINT kCertPdfExtension = 1647;
constexpr UINT kCertFileExists = 1690;
constexpr UINT kCertFileInUse = 1691;
constexpr UINT kCertNameMissing = 1651;
constexpr UINT kCertFolderMissing = 24313;
constexpr UINT kCertScaleFormat = 144;
constexpr UINT kCertLoggerRadio = 42843;
constexpr UINT kCertLoggerStep = 140;
constexpr UINT kCertBluetoothStep = 1962;
constexpr UINT kCertInterfacesHeading = 42840;
constexpr UINT kCertInterfacesText = 42841;
constexpr UINT kCertInterfacesRadio = 42842;
constexpr UINT kCertInterfacesFirstStep = 42844;
constexpr UINT kCertInterfacesSecondStep = 42845;
constexpr UINT kCertSourceHeading = 42847;
constexpr UINT kCertPlainCheck = 42849;
// The logger type that keeps its certificates in thermocouple interfaces.
constexpr int kCertInterfacesLoggerType = 19;
constexpr int kCertBluetoothTransport = 1;
constexpr int kCertBulletBox = 13;
// The folder line: wide enough for a usual path, shortened to two lines.
constexpr int kCertFolderWidth = 320;

// The string table wins; the English fallback is used only when the table gives an empty text, so
// a missing entry still leaves a readable control or message.
CString CertText(UINT id, const char* fallback)
{
    const std::string text = LoadStringText(id);
    return CString(text.empty() ? fallback : text.c_str());
}

// An empty folder stays empty, since adding a separator would turn it into the root folder. Either
// kind of separator counts as present: "C:\Out\" is kept and "C:\Out" becomes "C:\Out/".
CString CertWithSlash(const CString& folder)
{
    CString path = folder;
    if (!path.IsEmpty() && path.Right(1) != "\\" && path.Right(1) != "/")
        path += "/";
    return path;
}

// The text must hold exactly one %s, in the fallback and in the string table alike. The path goes
// in as an argument, so a percent sign in a folder name is not taken as a format.
CString CertFormatted(UINT id, const char* fallback, const CString& path)
{
    CString text;
    text.Format(static_cast<const char*>(CertText(id, fallback)), static_cast<const char*>(path));
    return text;
}

QString CertSystemPath(const CString& path)
{
    // The program's path (Windows-1252) as Qt's text, which Qt hands the
    // system as UTF-8.
    QString p = kalvix::ui::ToQString(path);
    // Outside Windows a backslash is an ordinary file name character, so without this QFileInfo
    // would look for one oddly named file instead of walking the folders.
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

} // namespace

// The block texts and steps are first made for a logger with thermocouple interfaces;
// ShowLoggerSteps later hides or rewords what does not apply. Values that depend on the settings,
// options or run are left to OnInitDialog.
CPrintCalibrationCertDlg::CPrintCalibrationCertDlg(QWidget* parent, CPrintOptions* settings, CGlobalOptions* options,
                                                   CVekfile* run, CertificateReader reader, TransportChooser transport)
    : CCustomDlg(kTemplate, parent), m_settings(settings), m_options(options), m_run(run), m_reader(std::move(reader)),
      m_transport(std::move(transport))
{
    setWindowTitle(QStringLiteral("Print calibration certificates"));
    auto* layout = new QVBoxLayout(this);
    auto heading = [this](UINT text, const char* fallback, int id) {
        auto* label = new QLabel(kalvix::ui::ToQString(CertText(text, fallback)));
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        return AddControl(label, id);
    };
    auto wrapped = [this](UINT text, const char* fallback, int id) {
        auto* label = new QLabel(kalvix::ui::ToQString(CertText(text, fallback)));
        label->setWordWrap(true);
        return AddControl(label, id);
    };
    layout->addWidget(heading(kCertInterfacesHeading, "Thermocouple interfaces", kInterfacesHeading));
    layout->addWidget(wrapped(kCertInterfacesText,
                              "This logger keeps the calibration certificates in its thermocouple interfaces: fit "
                              "the interfaces whose certificates are to be printed before the logger is read.",
                              kInterfacesText));
    layout->addWidget(heading(kCertSourceHeading, "Certificates to print", kSourceHeading));
    layout->addWidget(AddControl(new QRadioButton(QStringLiteral("Certificates of the current run")), kRunRadio));
    auto* warning = new QLabel;
    warning->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0)"));
    layout->addWidget(AddControl(warning, kWarningText));
    layout->addWidget(AddControl(
        new QRadioButton(kalvix::ui::ToQString(CertText(kCertInterfacesRadio, "Certificates read from the logger's thermocouple interfaces"))),
        kLoggerRadio));
    // The bullet is aligned to the top so that it stays beside the first line when the step's text
    // wraps.
    auto step = [&](int bulletId, UINT text, const char* fallback, int textId) {
        auto* row = new QHBoxLayout;
        auto* bullet = new CBulletPointStaticControl;
        bullet->setFixedSize(kCertBulletBox, kCertBulletBox);
        row->addSpacing(kCertBulletBox);
        row->addWidget(AddControl(bullet, bulletId), 0, Qt::AlignTop);
        row->addWidget(wrapped(text, fallback, textId), 1);
        layout->addLayout(row);
    };
    step(kFirstStepBullet, kCertInterfacesFirstStep, "Connect the logger to the computer with its cable and switch it on.",
         kFirstStep);
    step(kSecondStepBullet, kCertInterfacesSecondStep, "Keep the cable connected until the certificates have been read.",
         kSecondStep);
    layout->addWidget(AddControl(
        new QCheckBox(kalvix::ui::ToQString(CertText(kCertPlainCheck, "Plain certificate (title and tables only)"))),
        kPlainCheck));
    auto* pdf = new QCheckBox(QStringLiteral("Write a PDF file"));
    layout->addWidget(AddControl(pdf, kPdfCheck));
    auto* form = new QFormLayout;
    auto* folderRow = new QHBoxLayout;
    auto* folderText = new QLabel;
    folderText->setWordWrap(true);
    folderText->setMinimumWidth(kCertFolderWidth);
    folderRow->addWidget(AddControl(folderText, kFolderText), 1);
    auto* browse = new QPushButton(QStringLiteral("Browse..."));
    folderRow->addWidget(AddControl(browse, kBrowseButton));
    form->addRow(QStringLiteral("Folder"), folderRow);
    form->addRow(QStringLiteral("File name"), AddControl(new QLineEdit, kNameEdit));
    auto* slider = new QSlider(Qt::Horizontal);
    form->addRow(QStringLiteral("Font scale"), AddControl(slider, kFontScaleSlider));
    form->addRow(QString(), AddControl(new QLabel, kFontScaleLabel));
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // The standard buttons are registered under the dialog ids because SetButtonsEnabled looks
    // them up by IDOK and IDCANCEL.
    AddControl(buttons->button(QDialogButtonBox::Ok), IDOK);
    AddControl(buttons->button(QDialogButtonBox::Cancel), IDCANCEL);
    layout->addWidget(buttons);
    // Accepting goes to OnOK instead of closing the dialog directly, so a refused folder or name,
    // or a failed read, leaves it open with the entries intact.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    connect(pdf, &QCheckBox::toggled, this, [this](bool) { OnPdfCheck(); });
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowseFolder(); });
    // Connected before OnInitDialog sets the range and the value, so the label also follows those
    // first changes. The format takes one int: position 120 with "%d%%" shows "120%".
    connect(slider, &QSlider::valueChanged, this, [this](int position) {
        if (auto* label = GetDlgItemAs<QLabel>(kFontScaleLabel))
        {
            char text[64];
            std::snprintf(text, sizeof text, static_cast<const char*>(CertText(kCertScaleFormat, "%d%%")), position);
            label->setText(kalvix::ui::ToQString(text));
        }
    });
}

CPrintCalibrationCertDlg::~CPrintCalibrationCertDlg() = default;

// Without options or settings the controls keep their constructor state, and OnOK returns at once,
// so such a dialog can only be cancelled.
BOOL CPrintCalibrationCertDlg::OnInitDialog()
{
    CCustomDlg::OnInitDialog();
    // The folder static shows the path cut short, its tooltip the whole path.
    if (GetToolTip() == nullptr) {
        // Made once even if initialisation runs again, and before ShowFolder, which updates the
        // tooltip registered here.
        CreateToolTips();
        AddToolTip(GetDlgItem(kFolderText), CString());
    }
    if (!m_options || !m_settings)
        return TRUE;
    auto* runRadio = GetDlgItemAs<QRadioButton>(kRunRadio);
    auto* loggerRadio = GetDlgItemAs<QRadioButton>(kLoggerRadio);
    // The first entry stands for the whole list: a null one means the run has no certificates. The
    // red warning appears only for a run without any; with no run at all the radio is just
    // disabled.
    const bool runHasCertificates = m_run && m_run->GetCalCertInfo(0) != nullptr;
    if (m_run && !runHasCertificates)
        GetDlgItemAs<QLabel>(kWarningText)->setText(
            kalvix::ui::ToQString(CertText(kCertNoRunCertificates, "The run holds no certificates.")));
    runRadio->setChecked(runHasCertificates);
    runRadio->setEnabled(runHasCertificates);
    loggerRadio->setChecked(!runHasCertificates);

    // The reports folder the settings name may never have been made (the
    // program folder's own, on a fresh installation): OK would refuse it, so
    // the home folder is proposed instead. The folder is shown as this system
    // writes paths.
    m_folder = CertWithSlash(
        CString(kalvix::afx::ToSystemPath(static_cast<const char*>(ReportsFolderInUse(m_options))).c_str()));
    ShowFolder();
    // The stamp goes down to the minute and uses a hyphen in the time, since Windows allows no
    // colon in file names. Two jobs in the same minute propose the same name, and PreparePdfPath
    // then asks before replacing.
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M", std::localtime(&now));
    const CString name = CertText(kCertPdfPrefix, "Calibration certificates") + " " + stamp +
                         CertText(kCertPdfExtension, ".pdf");
    GetDlgItemAs<QLineEdit>(kNameEdit)->setText(kalvix::ui::ToQString(name));
    // The toggled signal comes only with a change, so the fields of the unchecked box have to be
    // disabled by this direct call.
    OnPdfCheck();
    auto* slider = GetDlgItemAs<QSlider>(kFontScaleSlider);
    // The range must come before the value: a slider clamps to its current range, which starts as
    // 0 to 99, so a scale of 115 would otherwise end as 99.
    slider->setRange(CPrintOptions::GetMinFontScalerPercent(), CPrintOptions::GetMaxFontScalerPercent());
    slider->setPageStep(1);
    // Rounded before the cast because the product can fall just short: 1.15 * 100.0 is
    // 114.99999999999999, which a plain cast would turn into 114. ExchangePdf divides by 100 to
    // store the scale again.
    slider->setValue(static_cast<int>(RoundToDecimals(m_settings->PDFFontScaler * 100.0, 0)));
    ShowLoggerSteps();
    return TRUE;
}

// Needs m_options, which OnInitDialog has checked. The logger type is handled first and the
// transport second, so the Bluetooth wording replaces whichever first step the type chose. An
// interface logger over Bluetooth keeps its heading and explanation but loses the second step.
void CPrintCalibrationCertDlg::ShowLoggerSteps()
{
    // Buttons and labels have no common base class with setText, so the id is tried as a button
    // first and then as a label.
    auto setText = [this](int id, UINT text, const char* fallback) {
        if (auto* label = GetDlgItemAs<QAbstractButton>(id))
            label->setText(kalvix::ui::ToQString(CertText(text, fallback)));
        else if (auto* plain = GetDlgItemAs<QLabel>(id))
            plain->setText(kalvix::ui::ToQString(CertText(text, fallback)));
    };
    auto hide = [this](std::initializer_list<int> ids) {
        for (int id : ids)
            if (QWidget* control = GetDlgItem(id))
                control->hide();
    };
    // Only a logger keeping its certificates in its thermocouple interfaces
    // needs the block about them and the second step; without them the
    // dialog closes up.
    if (m_options->GetLastLoggerType() != kCertInterfacesLoggerType)
    {
        hide({kInterfacesHeading, kInterfacesText, kSecondStepBullet, kSecondStep});
        setText(kLoggerRadio, kCertLoggerRadio, "Certificates read from the logger");
        setText(kFirstStep, kCertLoggerStep, "Connect the logger to the computer and switch it on.");
    }
    // Over Bluetooth there is no cable to connect.
    if (m_transport && m_transport() == kCertBluetoothTransport)
    {
        setText(kFirstStep, kCertBluetoothStep, "Check that the logger is within range of the computer.");
        hide({kSecondStepBullet, kSecondStep});
    }
    // Hidden controls give up their place in the layout, but the window shrinks only when asked
    // to.
    adjustSize();
}

void CPrintCalibrationCertDlg::OnPdfCheck()
{
    const bool on = GetDlgItemAs<QCheckBox>(kPdfCheck)->isChecked();
    // Disabled fields keep their contents, so switching the box off and on again loses nothing
    // that was typed.
    for (int id : {kNameEdit, kBrowseButton, kFontScaleSlider})
        GetDlgItem(id)->setEnabled(on);
}

void CPrintCalibrationCertDlg::ShowFolder()
{
    auto* text = GetDlgItemAs<QLabel>(kFolderText);
    if (text == nullptr)
        return;
    const QRect bounds(0, 0, std::max(text->width(), kCertFolderWidth), 2 * text->fontMetrics().height());
    text->setText(kalvix::ui::ToQString(FitPathToWindow(m_folder, text, FALSE, nullptr, &bounds)));
    UpdateToolTip(text, m_folder);
}

void CPrintCalibrationCertDlg::OnBrowseFolder()
{
    if (!m_options)
        return;
    const CString chosen = ChoosePdfFolder(this, m_folder, m_options->GetReportsDir());
    if (chosen.IsEmpty())
        return;
    // The choice is held only in the dialog until Finish writes it to the options, so cancelling
    // leaves the stored reports folder as it was.
    m_folder = chosen;
    ShowFolder();
}

// Turns the PDF fields into m_pdfPath and the font scale. Both checks come before anything is
// stored, and each failure tells the user and returns false, which makes OnOK keep the dialog
// open.
bool CPrintCalibrationCertDlg::ExchangePdf()
{
    const CString folder = m_folder;
    // isDir is false for a missing path and also for one that names a plain file, so both are
    // refused.
    if (folder.IsEmpty() || !QFileInfo(CertSystemPath(folder)).isDir())
    {
        CString text = CertText(kCertFolderMissing, "The folder %1 does not exist.");
        text.Replace("%1", folder);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    QString name = GetDlgItemAs<QLineEdit>(kNameEdit)->text().trimmed();
    const QString extension = kalvix::ui::ToQString(CertText(kCertPdfExtension, ".pdf"));
    // The extension is taken off in any letter case and added back below, so it appears once:
    // "Report" and "Report.PDF" both give "Report.pdf". The empty test has to follow this step,
    // because a name of just ".pdf" leaves nothing.
    if (name.endsWith(extension, Qt::CaseInsensitive))
        name.chop(extension.size());
    if (name.trimmed().isEmpty())
    {
        AfxMessageBox(CertText(kCertNameMissing, "Please enter a file name."), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    m_settings->PDFFontScaler = GetDlgItemAs<QSlider>(kFontScaleSlider)->value() / 100.0;
    m_pdfPath = CertWithSlash(folder) + kalvix::ui::ToCString(name) + kalvix::ui::ToCString(extension);
    return true;
}

// Needs the path ExchangePdf has built. An existing file is tested for access before the question,
// so the user is not asked about replacing a file that would be refused anyway. Nothing is deleted
// here.
bool CPrintCalibrationCertDlg::PreparePdfPath()
{
    const QString path = CertSystemPath(m_pdfPath);
    QFileInfo info(path);
    if (info.exists())
    {
        if (!info.isReadable() || !info.isWritable())
        {
            AfxMessageBox(CertFormatted(kCertFileInUse, "The file %s cannot be replaced.", m_pdfPath),
                          MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        if (AfxMessageBox(CertFormatted(kCertFileExists, "The file %s exists. Replace it?", m_pdfPath),
                          MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
    }
    // Stored only after the checks and the answer, so a refusal leaves the PDF path and action of
    // the settings untouched.
    m_settings->JobPDFFilePath = std::string(m_pdfPath);
    m_settings->JobPDFAction = kCertificatePdfWriteThenOpen;
    return true;
}

// Disabled buttons stop clicks only; OnOK and OnCancel also test m_busy themselves, which covers
// calls that reach them by another way during a read.
void CPrintCalibrationCertDlg::SetButtonsEnabled(bool on)
{
    for (int id : {IDOK, IDCANCEL})
        if (QWidget* button = GetDlgItem(id))
            button->setEnabled(on);
}

// The common end of both certificate sources. The folder is remembered for paper jobs too, not
// just when a PDF was asked for.
void CPrintCalibrationCertDlg::Finish()
{
    m_options->SetReportsDir(m_folder);
    EndDialog(IDOK);
}

void CPrintCalibrationCertDlg::OnOK()
{
    if (!m_options || !m_settings || m_busy)
        return;
    const bool pdf = GetDlgItemAs<QCheckBox>(kPdfCheck)->isChecked();
    if (pdf && !ExchangePdf())
        return;
    // Set anew on each attempt, so a PDF try that was refused and then followed by a paper job
    // still ends with 0.
    m_pdfResult = pdf ? 1 : 0;
    if (pdf && !PreparePdfPath())
        return;
    // Written before the logger is read, so it is already in place if that read fails and the
    // dialog stays open; OnCancel then puts the normal report type back.
    m_settings->JobReportType = kCertificateReportType;
    m_settings->JobPlainCertificates = GetDlgItemAs<QCheckBox>(kPlainCheck)->isChecked() ? 1 : 0;

    if (GetDlgItemAs<QRadioButton>(kRunRadio)->isChecked() && m_run)
    {
        // The run's own certificates print only while the list of the
        // settings is empty.
        m_settings->ClearCalibrationCertificates();
        Finish();
        return;
    }
    if (!GetDlgItemAs<QRadioButton>(kLoggerRadio)->isChecked())
    {
        EndDialog(IDOK);
        return;
    }

    m_busy = 1;
    SetButtonsEnabled(false);
    // Emptied before reading, so the list holds only this read's certificates, and nothing from an
    // earlier job if the read fails.
    m_settings->ClearCalibrationCertificates();
    std::vector<CCalCertInfo*> read;
    // A missing reader counts as a failed read. The certificates belong to this method once the
    // reader returns: on success their pointers are handed to the settings and must not be deleted
    // here, on failure they are deleted.
    const bool ok = m_reader && m_reader(read);
    if (ok)
        for (CCalCertInfo* certificate : read)
            m_settings->AddCalibrationCertificate(certificate);
    else
        // A read that failed part-way must not leave a partial list that a
        // later print of the run's certificates would print instead.
        for (CCalCertInfo* certificate : read)
            delete certificate;
    SetButtonsEnabled(true);
    m_busy = 0;
    // After a failed read the dialog stays open with its buttons working again, so the user can
    // retry, choose the run or cancel.
    if (ok)
        Finish();
}

void CPrintCalibrationCertDlg::OnCancel()
{
    // Ending the dialog while the reader is still running would pull it away from under OnOK,
    // which goes on using its members afterwards.
    if (m_busy)
        return;
    // Undoes the certificate report type an earlier failed OK may have left, so the next print job
    // starts from the type chosen in the settings.
    if (m_settings)
        m_settings->JobReportType = m_settings->ReportType;
    EndDialog(IDCANCEL);
}
