// How strongly a run's recorded temperatures are smoothed, per probe or for
// all at once: the smoothed traces beside the unsmoothed ones, zoomed
// together. The value (0 to 100) times the run's shortest sample interval is
// the smoothing window; the run changes only with OK.
#pragma once

#include "platform/ui/dialog.h"

#include <memory>
#include <vector>

class CSimpleGraphView;
class CVekfile;
class QComboBox;
class QLineEdit;
class QSlider;

class CSmoothingDlg : public CDialog
{
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 1480;
    static constexpr int kAllProbes = 0xFFFF;
    enum EControl { kSlider = 3575, kValue = 3576, kProbes = 1782, kUnsmoothed = 3577, kSmoothed = 3578, kHelp = 1465 };

    CSmoothingDlg(CVekfile* run, QWidget* parent = nullptr);
    ~CSmoothingDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The controls' events.
    void OnValueChange();
    void OnSliderMoved(int position);
    void OnProbeChange();
    // The dialog's help topic (the Help button or F1).
    void OnHelp();
    // Smooths the preview with the slider's value (all probes or the chosen).
    void ApplyPreviewSmoothing();

    QSlider* GetSlider() const { return m_slider; }
    QLineEdit* GetValueEdit() const { return m_edit; }
    QComboBox* GetProbeList() const { return m_probes; }
    CSimpleGraphView* GetSmoothedView() const { return m_smoothedView.get(); }
    CSimpleGraphView* GetUnsmoothedView() const { return m_unsmoothedView.get(); }
    CVekfile* GetPreviewRun() const { return m_preview.get(); }
    const std::vector<int>& GetValues() const { return m_values; }
    long long GetShortestInterval() const { return m_intervalMs; }

private:
    void ShowValue(int value, bool update);
    void SmoothProbe(int index, int value);
    void RefreshSmoothedTraces();

    CVekfile* m_run;
    long long m_intervalMs = 0;
    std::unique_ptr<CVekfile> m_preview;
    std::unique_ptr<CVekfile> m_source;
    std::unique_ptr<CSimpleGraphView> m_smoothedView;
    std::unique_ptr<CSimpleGraphView> m_unsmoothedView;
    std::vector<int> m_values;
    std::vector<int> m_set;
    bool m_updatePreview = true;
    QSlider* m_slider = nullptr;
    QLineEdit* m_edit = nullptr;
    QComboBox* m_probes = nullptr;
};
