// The three kinds of data chart: the temperature difference of the two
// probes of the temperature-difference analysis (one trace), the F0 series
// of every probe for one lethality set (F0 in minutes, or the number
// series), and the product-value series of every probe for one cure
// schedule (whole numbers).
#pragma once

#include "kalvix/analysisui/ui/pages/data_graph_view.h"

class CProbeResult;

class CTemperatureDifferenceDataGraphView : public CDataGraphView
{
    Q_OBJECT
public:
    CTemperatureDifferenceDataGraphView();
    void SetRun(CVekfile* run) override;
    void UpdateFromRun(CVekfile* documentRun) override;
    std::string FormatReadout(double time, double value) const override;
    std::string ValueLabelText(double value, const std::string& proposed) const override;
    int GetAnalysisType() const override { return 25; }
    // The difference probe of the private run (its first probe); null
    // without run.
    CProbeResult* GetDifferenceProbe() const;
    int GetDifferenceRunIndex() const { return m_nDifferenceRun; }

private:
    std::string ValueAxisTitle() const;
    int m_nDifferenceRun = -1;
};

// What the F0 and product-value charts share: one trace per probe of the
// private run and its overlays, limit lines from the analysis's alarms, and
// a refresh that appends only the new values of each derived series.
class CSeriesDataGraphView : public CDataGraphView
{
    Q_OBJECT
public:
    void SetRun(CVekfile* run) override;
    void UpdateFromRun(CVekfile* documentRun) override;
    // The set (lethality set or cure schedule) plotted.
    void SetCalculation(int index) { m_nCalculation = index; }
    int GetCalculation() const { return m_nCalculation; }
    // Fills the limit lines from the alarms of the run's parameters.
    void ApplyLimitLines();

protected:
    // The kind's derived series of a probe of the document run and the set,
    // and its value as the private run keeps it.
    virtual const CProbeResult* DerivedSeries(const CVekfile* documentRun, int probe) const = 0;
    virtual double StoredValue(double value) const = 0;
    virtual std::string ValueAxisTitle() const = 0;
    virtual std::string CursorUnitText() const = 0;
    // The limit line of an alarm entry of the parameters: false when it does
    // not qualify.
    virtual bool LimitLine(const class CAlarmParameters& alarm, double& value, std::string& label) const = 0;
    int m_nCalculation = 0;
};

class CF0DataGraphView : public CSeriesDataGraphView
{
    Q_OBJECT
public:
    CF0DataGraphView();
    // 1 the F time series (minutes), 0 the number series.
    void SetSeriesKind(int kind) { m_nSeriesKind = kind; }
    int GetSeriesKind() const { return m_nSeriesKind; }
    std::string FormatReadout(double time, double value) const override;
    std::string ValueLabelText(double value, const std::string& proposed) const override;
    int GetAnalysisType() const override { return 10; }
    // The probes whose F0 for the plotted set the grid shows as n/a, with
    // the reason: beyond the largest value shown, or no value at all.
    void ExplainMissingValues(const CVekfile* documentRun) override;
    std::string GetMissingValuesNote() const;

protected:
    const CProbeResult* DerivedSeries(const CVekfile* documentRun, int probe) const override;
    double StoredValue(double value) const override;
    std::string ValueAxisTitle() const override;
    std::string CursorUnitText() const override;
    bool LimitLine(const CAlarmParameters& alarm, double& value, std::string& label) const override;

private:
    int m_nSeriesKind = 1;
};

class CVNVDataGraphView : public CSeriesDataGraphView
{
    Q_OBJECT
public:
    CVNVDataGraphView() = default;
    std::string FormatReadout(double time, double value) const override;
    std::string ValueLabelText(double value, const std::string& proposed) const override;
    int GetAnalysisType() const override { return 7; }

protected:
    const CProbeResult* DerivedSeries(const CVekfile* documentRun, int probe) const override;
    double StoredValue(double value) const override;
    std::string ValueAxisTitle() const override;
    std::string CursorUnitText() const override;
    bool LimitLine(const CAlarmParameters& alarm, double& value, std::string& label) const override;
};
