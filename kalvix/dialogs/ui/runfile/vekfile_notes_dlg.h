#pragma once
// Edits the descriptive texts of a run: its notes, operator, company and
// site, and a picture that illustrates it; in the simplified form also the
// simplified process and product names. A check box locks the notes: a run
// whose notes are locked keeps its operator, company and site. A predicted
// profile has a form of its own that edits the prediction's notes and
// operator. The run or prediction changes only on OK.

#include "platform/afx/afxstring.h"
#include "platform/ui/dialog.h"

#include <functional>
#include <memory>
#include <vector>

class CBitmap;
class COven;
class CPredictor;
class CRecipe;
class CVekfile;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// The window that edits a run's two zone-temperature lists in place, given
// the run's oven and recipe; the application installs it at start-up (the
// notes dialog's button does nothing without one).
using ZoneTemperatureEditor = std::function<void(QWidget* parent, const COven* oven, const CRecipe* recipe,
                                                 std::vector<double>& first, std::vector<double>& second)>;
void SetZoneTemperatureEditor(ZoneTemperatureEditor editor);

class CVekfileNotesDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 530, IDD_SIMPLIFIED = 3296, IDD_PREDICTION = 3297, IDC_NOTES = 1959, IDC_OPERATOR = 2112, IDC_COMPANY = 4702,
           IDC_SITE = 1711, IDC_PROCESS = 1735, IDC_PRODUCT = 4701, IDC_LOCK = 1792, IDC_LOCKED_TEXT = 5134,
           IDC_PICTURE = 4979, IDC_CHOOSE_PICTURE = 5242, IDC_REMOVE_PICTURE = 97, IDC_ZONE_LABEL = 5509,
           IDC_ZONE_SUMMARY = 5508, IDC_ZONE_FRAME = 5510, IDC_EDIT_ZONES = 5243 };
    static constexpr int kShrinkLimit = 400;

    enum { kModeRun = 0, kModeSimplified = 1, kModePrediction = 3 };

    // mode 0 a run, 1 (or 2) the simplified form of a run.
    CVekfileNotesDlg(CVekfile* run, int mode, QWidget* parent = nullptr);
    // The prediction's notes and operator.
    explicit CVekfileNotesDlg(CPredictor* predictor, QWidget* parent = nullptr);
    ~CVekfileNotesDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnChoosePicture();
    void OnRemovePicture();
    // The zone temperatures noted with the run, edited in their own window.
    void OnEditZoneTemperatures();

    int GetMode() const { return m_mode; }
    QPlainTextEdit* GetNotesEdit() const { return m_notes; }
    QLineEdit* GetOperatorEdit() const { return m_operator; }
    QLineEdit* GetCompanyEdit() const { return m_company; }
    QLineEdit* GetSiteEdit() const { return m_site; }
    QLineEdit* GetProcessEdit() const { return m_process; }
    QLineEdit* GetProductEdit() const { return m_product; }
    QCheckBox* GetLockBox() const { return m_lock; }
    QLabel* GetLockedText() const { return m_lockedText; }
    QPushButton* GetRemoveButton() const { return m_remove; }
    const CBitmap* GetPicture() const { return m_picture.get(); }
    const CString& GetPicturePath() const { return m_strPicturePath; }
    // The zone-temperature pairs: a first and a second value per entry.
    const std::vector<double>& GetZoneFirstValues() const { return m_zoneFirst; }
    const std::vector<double>& GetZoneSecondValues() const { return m_zoneSecond; }

private:
    CVekfileNotesDlg(CVekfile* run, CPredictor* predictor, int mode, QWidget* parent);
    void ShowPicture();
    void ShowZoneSummary();

    CVekfile* m_run;
    CPredictor* m_predictor;
    int m_mode;
    QPlainTextEdit* m_notes = nullptr;
    QLineEdit* m_operator = nullptr;
    QLineEdit* m_company = nullptr;
    QLineEdit* m_site = nullptr;
    QLineEdit* m_process = nullptr;
    QLineEdit* m_product = nullptr;
    QCheckBox* m_lock = nullptr;
    QLabel* m_lockedText = nullptr;
    QLabel* m_pictureView = nullptr;
    QPushButton* m_remove = nullptr;
    QLabel* m_zoneSummary = nullptr;
    std::vector<double> m_zoneFirst;
    std::vector<double> m_zoneSecond;
    std::unique_ptr<CBitmap> m_picture;
    CString m_strPicturePath;
};

// The notes command: the dialog on the run (mode as above). IDOK when the
// run was changed; IDCANCEL without a run or process file, or cancelled.
INT_PTR RunVekfileNotes(CVekfile* run, int mode, QWidget* parent);
// The same command on a predicted profile: IDOK when the prediction's notes
// or operator were taken; IDCANCEL without a predictor, or cancelled.
INT_PTR RunPredictionNotes(CPredictor* predictor, QWidget* parent);
