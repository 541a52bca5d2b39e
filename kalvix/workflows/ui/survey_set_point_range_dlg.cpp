#include "kalvix/workflows/ui/survey_set_point_range_dlg.h"

#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/options/global_options.h"
#include "kalvix/workflows/uniformity_survey_rules.h"
#include "kalvix/workflows/ui/operator_mode_pages.h"
#include "platform/ui/command.h"
#include "platform/ui/message_box.h"
#include "platform/ui/registered_message.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <numeric>

namespace survey_set_point_range_dlg {
namespace {
constexpr UINT kSingleCaption = 2509;
constexpr UINT kCancelSequenceQuestion = 2510;
constexpr UINT kSingleText = 2537;
constexpr UINT kSequenceText = 42543;
constexpr UINT kFurnaceSurveyReportCommand = 32828;

QWidget* RangeMainWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->inherits("QMainWindow"))
            return window;
    return nullptr;
}

// The greatest common divisor of the sample intervals of the run's probes.
long long RunIntervalStep(const CVekfile& run)
{
    long long step = 0;
    for (int probe = 0; probe < run.GetProbeCount(); ++probe)
        step = std::gcd(step, static_cast<long long>(run.GetProbeSampleInterval(probe).GetMilliseconds()));
    return step;
}
} // namespace
} // namespace survey_set_point_range_dlg

CTempUniformitySurveySelectSetPointsDlg::CTempUniformitySurveySelectSetPointsDlg(
    QWidget* parent, const CVekfile* run, int setPointIndex, CFurnaceSurveyAnalysisParameters* parameters, int sequence)
    : CDialog(IDD, parent), m_pRun(run), m_pParameters(parameters), m_nIndex(setPointIndex), m_bSequence(sequence)
{
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QHBoxLayout;
    heading->addWidget(AddControl(new QLabel, IDC_TEMPERATURE));
    heading->addWidget(AddControl(new QLabel, IDC_UNIT));
    layout->addLayout(heading);
    auto* instruction = new QLabel;
    instruction->setWordWrap(true);
    instruction->setVisible(false);
    layout->addWidget(AddControl(instruction, IDC_INSTRUCTION));
    layout->addWidget(AddControl(new QLabel, IDC_PICTURE));
    auto* buttons = new QHBoxLayout;
    const struct {
        int id;
        const char* text;
        void (CTempUniformitySurveySelectSetPointsDlg::*handler)();
    } rows[] = {
        {IDC_PREVIOUS_SET_POINT, "< Previous", &CTempUniformitySurveySelectSetPointsDlg::OnPreviousSetPoint},
        {IDC_NEXT_SET_POINT, "Next >", &CTempUniformitySurveySelectSetPointsDlg::OnNextSetPoint},
        {IDC_FINISH_RANGES, "Finish", &CTempUniformitySurveySelectSetPointsDlg::OnFinishRanges},
        {IDC_FINISH_AND_REPORT, "Finish and Report", &CTempUniformitySurveySelectSetPointsDlg::OnFinishAndReport},
        {IDC_CANCEL_RANGE, "Cancel", &CTempUniformitySurveySelectSetPointsDlg::OnCancelRange},
    };
    for (const auto& row : rows) {
        auto* button = new QPushButton(QString::fromUtf8(row.text));
        buttons->addWidget(AddControl(button, row.id));
        const auto handler = row.handler;
        connect(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    }
    layout->addLayout(buttons);
}

BOOL CTempUniformitySurveySelectSetPointsDlg::OnInitDialog()
{
    using namespace survey_set_point_range_dlg;
    CDialog::OnInitDialog();
    IAppServices* services = GetAppServices();
    const CUnitsFormatter* formatter = services != nullptr ? services->GetUnitsFormatter() : nullptr;
    if (formatter != nullptr)
        SetDlgItemText(IDC_UNIT, formatter->GetTemperatureUnitText().c_str());
    const CFurnaceSurveyAnalysisSetPoint* point = m_pParameters != nullptr ? m_pParameters->GetSetPoint(m_nIndex) : nullptr;
    if (point != nullptr) {
        if (formatter != nullptr)
            SetDlgItemText(IDC_TEMPERATURE, formatter->FormatDegreesC(point->GetSetPointTemperature()).c_str());
        m_currentStart = m_savedStart = point->GetStartTime();
        m_currentEnd = m_savedEnd = point->GetEndTime();
    }
    auto show = [this](int id, bool on) {
        if (QWidget* control = GetDlgItem(id))
            control->setVisible(on);
    };
    if (m_bSequence) {
        SetDlgItemText(IDC_INSTRUCTION, OperatorModeText(kSequenceText, ""));
        const bool last = m_pParameters != nullptr && m_pParameters->GetSetPointCount() == m_nIndex + 1;
        show(IDC_FINISH_RANGES, last);
        EnableDlgItem(IDC_NEXT_SET_POINT, last ? FALSE : TRUE);
        EnableDlgItem(IDC_PREVIOUS_SET_POINT, m_nIndex >= 1 ? TRUE : FALSE);
    } else {
        setWindowTitle(OperatorModeText(kSingleCaption, "Survey Range").GetString());
        show(IDC_NEXT_SET_POINT, false);
        show(IDC_PREVIOUS_SET_POINT, false);
        if (auto* finish = GetDlgItemAs<QPushButton>(IDC_FINISH_RANGES))
            finish->setText(OperatorModeText(337, "OK").GetString());
        SetDlgItemText(IDC_INSTRUCTION, OperatorModeText(kSingleText, ""));
    }
    show(IDC_INSTRUCTION, true);
    show(IDC_PICTURE, m_bLast != 0);
    show(IDC_FINISH_AND_REPORT, m_bLast != 0);
    SendEditRanges(1);
    return TRUE;
}

void CTempUniformitySurveySelectSetPointsDlg::SendEditRanges(int start)
{
    static const UINT editRanges = RegisterWindowMessage("Analysis View: Edit Furnace Ranges");
    if (QWidget* main = survey_set_point_range_dlg::RangeMainWindow())
        SendMessageToDescendants(main, editRanges, 0, start);
}

void CTempUniformitySurveySelectSetPointsDlg::Report(int cancelled)
{
    if (m_closeReport)
        m_closeReport(*this, cancelled);
}

void CTempUniformitySurveySelectSetPointsDlg::StoreWindow()
{
    IAppServices* services = GetAppServices();
    const CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    CFurnaceSurveyAnalysisSetPoint* point = m_pParameters != nullptr ? m_pParameters->GetSetPoint(m_nIndex) : nullptr;
    if (options == nullptr || point == nullptr)
        return;
    CMilliseconds start = m_currentStart;
    CMilliseconds end = m_currentEnd;
    if (m_pRun != nullptr && options->GetFurnaceSurveyMapSetPointRangeToDataPoints() != 0) {
        CMilliseconds smallest;
        m_pRun->GetSmallestProbeInterval(smallest);
        const long long interval = smallest.GetMilliseconds();
        if (interval > 0 && interval < CVekfile::kNoInterval) {
            const auto mapped = uniformity_survey::MapWindowToDataPoints(
                start.GetMilliseconds(), end.GetMilliseconds(), interval,
                survey_set_point_range_dlg::RunIntervalStep(*m_pRun));
            start = CMilliseconds(mapped.first);
            end = CMilliseconds(mapped.second);
        }
    }
    point->SetStartTime(start);
    point->SetEndTime(end);
}

void CTempUniformitySurveySelectSetPointsDlg::OnNextSetPoint()
{
    SendEditRanges(0);
    StoreWindow();
    EndDialog(IDOK);
    Report(0);
}

void CTempUniformitySurveySelectSetPointsDlg::OnPreviousSetPoint()
{
    SendEditRanges(0);
    m_bBack = 1;
    if (CFurnaceSurveyAnalysisSetPoint* point = m_pParameters != nullptr ? m_pParameters->GetSetPoint(m_nIndex) : nullptr) {
        point->SetStartTime(m_savedStart);
        point->SetEndTime(m_savedEnd);
    }
    EndDialog(IDOK);
    Report(0);
}

void CTempUniformitySurveySelectSetPointsDlg::OnFinishRanges()
{
    m_bFinished = 1;
    if (m_bSequence && m_pParameters != nullptr)
        m_pParameters->SetSelectedSetPoint(0);
    StoreWindow();
    SendEditRanges(0);
    EndDialog(IDOK);
    Report(0);
}

void CTempUniformitySurveySelectSetPointsDlg::OnFinishAndReport()
{
    OnFinishRanges();
    CCommandRouter::Instance().Execute(survey_set_point_range_dlg::kFurnaceSurveyReportCommand);
}

void CTempUniformitySurveySelectSetPointsDlg::OnCancelRange()
{
    if (m_bSequence) {
        // The opener undoes the sequence.
        if (OperatorModeMessage(survey_set_point_range_dlg::kCancelSequenceQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        SendEditRanges(0);
        Report(1);
        return;
    }
    if (CFurnaceSurveyAnalysisSetPoint* point = m_pParameters != nullptr ? m_pParameters->GetSetPoint(m_nIndex) : nullptr) {
        point->SetStartTime(m_savedStart);
        point->SetEndTime(m_savedEnd);
    }
    SendEditRanges(0);
    EndDialog(IDCANCEL);
    Report(1);
}

void CTempUniformitySurveySelectSetPointsDlg::OnOK()
{
    OnFinishRanges();
}

void CTempUniformitySurveySelectSetPointsDlg::OnCancel()
{
    OnCancelRange();
}
