// The small window open while the selected tolerance curves of the current
// run's recipe are edited on the main graph: it keeps a copy of each
// selected curve (copy i belongs to curve i; none for an unselected curve),
// says whether the process file is locked, and ends the editing: OK keeps
// the edited curves, Cancel lets the document put the copies back.
#pragma once

#include "platform/ui/dialog.h"

#include <functional>
#include <memory>
#include <vector>

class CToleranceCurve;
class CVekfile;

class CEditToleranceCurvesDlg : public CDialog
{
    Q_OBJECT

public:
    enum { IDD = 5251, IDC_LOCKED_NOTE = 2697, IDC_PASSWORD_NOTE = 2714, IDC_TEXT = 5485 };

    // endEditing(keep): the document closes the editor (keep true: the
    // changes stay).
    CEditToleranceCurvesDlg(CVekfile* run, std::function<void(bool keep)> endEditing, QWidget* parent = nullptr);
    ~CEditToleranceCurvesDlg() override;

    // Every probe value of each selected curve back from its copy.
    void RestoreCurves();
    void SetChanged(int changed) { m_bChanged = changed; }
    int IsChanged() const { return m_bChanged; }
    const CToleranceCurve* GetCopy(int index) const;
    int GetCopyCount() const { return static_cast<int>(m_copies.size()); }
    // The password note is red while the locked file stays locked.
    bool IsPasswordNoteRed() const;

    void OnOK() override;
    void OnCancel() override;

protected:
    BOOL OnInitDialog() override;

private:
    CVekfile* m_pRun;
    std::function<void(bool)> m_endEditing;
    std::vector<std::unique_ptr<CToleranceCurve>> m_copies;
    int m_bChanged = 0;
};
