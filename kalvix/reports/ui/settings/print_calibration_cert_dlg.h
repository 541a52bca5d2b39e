#pragma once
// Prepares the printing of calibration certificates: those stored with the
// current run, or those read now from the connected logger, on paper or in a
// PDF file. The dialog fills the program's print settings with the job.

#include "kalvix/controls/ui/custom_dlg.h"

#include <functional>
#include <vector>

class CCalCertInfo;
class CGlobalOptions;
class CPrintOptions;
class CVekfile;

class CPrintCalibrationCertDlg : public CCustomDlg
{
    Q_OBJECT
public:
    static constexpr UINT kTemplate = 3384;
    static constexpr int kRunRadio = 5355;
    static constexpr int kWarningText = 5357;
    static constexpr int kLoggerRadio = 5356;
    static constexpr int kPdfCheck = 1792;
    // Only the title and the tables: no logo, headings or statement.
    static constexpr int kPlainCheck = 5640;
    static constexpr int kFolderText = 5350;
    static constexpr int kBrowseButton = 5349;
    static constexpr int kNameEdit = 5354;
    static constexpr int kFontScaleSlider = 5639;
    static constexpr int kFontScaleLabel = 5638;
    // Shown only while the last logger used is one that keeps its
    // certificates in its thermocouple interfaces (type 19).
    static constexpr int kInterfacesHeading = 5595;
    static constexpr int kInterfacesText = 5596;
    static constexpr int kSourceHeading = 5597;
    // The steps before reading the logger: the first always, the second
    // only for a type-19 logger on a cable.
    static constexpr int kFirstStepBullet = 5016;
    static constexpr int kFirstStep = 2985;
    static constexpr int kSecondStepBullet = 5017;
    static constexpr int kSecondStep = 1931;

    // Reads the logger's certificates into the list (the caller then owns
    // them); false when they could not be read, after telling the user.
    using CertificateReader = std::function<bool(std::vector<CCalCertInfo*>& certificates)>;
    // The transport the logger will be read through (1 Bluetooth).
    using TransportChooser = std::function<int()>;

    // The settings are the program's print settings; the run may be null.
    CPrintCalibrationCertDlg(QWidget* parent, CPrintOptions* settings, CGlobalOptions* options, CVekfile* run,
                             CertificateReader reader, TransportChooser transport = {});
    ~CPrintCalibrationCertDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnPdfCheck();
    // Lets the user choose the PDF's folder (from the one shown, else the
    // reports folder); a cancelled choice keeps the folder.
    void OnBrowseFolder();
    // The PDF's folder, ending in a separator.
    const CString& GetFolder() const { return m_folder; }

    // 1 when the dialog ended with the PDF box checked: the caller writes
    // the PDF (to GetPdfPath) and opens it. Without it the caller prints.
    int GetPdfResult() const { return m_pdfResult; }
    CString GetPdfPath() const { return m_pdfPath; }
    bool IsBusy() const { return m_busy != 0; }

private:
    bool ExchangePdf();
    bool PreparePdfPath();
    void ShowFolder();
    void ShowLoggerSteps();
    void SetButtonsEnabled(bool on);
    void Finish();

    CPrintOptions* m_settings;
    CGlobalOptions* m_options;
    CVekfile* m_run;
    CertificateReader m_reader;
    TransportChooser m_transport;
    int m_pdfResult = 0;
    int m_busy = 0;
    CString m_pdfPath;
    CString m_folder;
};
