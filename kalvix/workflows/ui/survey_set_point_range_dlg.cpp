/*
 * Lets the user settle the two time windows of one furnace survey set point, either alone or as a
 * step in a sequence over all set points. OnInitDialog reads the windows from the set point into a
 * current and a saved copy and tells the main window's views that editing has begun. The closing
 * handlers write the current copy back through StoreWindow, or the saved one on cancelling a
 * single set point, and tell the views that editing is over. Report comes last in each of them and
 * hands the dialog to the opener's callback, so m_bBack and m_bFinished must be set before it.
 */
#include "kalvix/workflows/ui/survey_set_point_range_dlg.h"

#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/options/global_options.h"
#include "kalvix/workflows/uniformity_survey_rules.h"
#include "kalvix/workflows/ui/operator_mode_pages.h"
#include "platform/ui/command.h"
#include "platform/ui/message_box.h"
#include "platform/ui/registered_message.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <numeric>
#include <utility>

namespace survey_set_point_range_dlg {
namespace {
constexpr UINT kSingleCaption = 2509;
constexpr UINT kCancelSequenceQuestion = 2510;
constexpr UINT kSingleText = 2537;
constexpr UINT kSequenceText = 42543;
constexpr UINT kLastSequenceText = 42662;
constexpr UINT kLastSetPointNote = 42660;
constexpr UINT kReportNote = 42661;
constexpr UINT kHelpButton = 41563;
// The button the single set point's instruction names ("then click OK").
constexpr UINT kOkButton = 2457;
constexpr UINT kFurnaceSurveyReportCommand = 32828;

QWidget* RangeMainWindow()
{
    // The window is recognised by class name, so any top-level window derived from QMainWindow
    // will do; the first one found is taken.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->inherits("QMainWindow"))
            return window;
    return nullptr;
}

// The greatest common divisor of the sample intervals of the run's
// temperature probes (a humidity probe's own interval does not count).
long long RunIntervalStep(const CVekfile& run)
{
    // Zero is the neutral start, as gcd(0, x) is x. Intervals of 1000 and 1500 ms give 500, a step
    // on which the samples of both probes fall if they start together. A run without temperature
    // probes gives 0.
    long long step = 0;
    for (int probe = 0; probe < run.GetProbeCount(); ++probe) {
        const CProbeResult* result = run.GetProbeResult(probe);
        if (result == nullptr || result->GetMeasurementType() != 0)
            continue;
        step = std::gcd(step, static_cast<long long>(run.GetProbeSampleInterval(probe).GetMilliseconds()));
    }
    return step;
}

// A window mapped onto the run's samples, as the options ask.
std::pair<CMilliseconds, CMilliseconds> MappedWindow(const CVekfile* run, const CGlobalOptions& options,
                                                     const CMilliseconds& start, const CMilliseconds& end)
{
    // Without a run, or with the option off, the window is passed on exactly as it was dragged.
    if (run == nullptr || options.GetFurnaceSurveyMapSetPointRangeToDataPoints() == 0)
        return {start, end};
    // The samples within the window decide (a run whose interval changed
    // elsewhere keeps this window's data points); the run's finest interval
    // where the window holds none.
    CMilliseconds smallest;
    const CZoom window(start, end, 0.0, 0.0);
    run->GetSmallestProbeInterval(smallest, &window);
    // kNoInterval or more, like zero or less, means that no usable interval was found. The second
    // call leaves out the window and so looks at the whole run.
    if (smallest.GetMilliseconds() <= 0 || smallest.GetMilliseconds() >= CVekfile::kNoInterval)
        run->GetSmallestProbeInterval(smallest);
    const long long interval = smallest.GetMilliseconds();
    // Tested again because the whole run may have no usable interval either; the window then stays
    // unmapped.
    if (interval <= 0 || interval >= CVekfile::kNoInterval)
        return {start, end};
    // Two spacings go in: the finest interval found for this window, and the common step of the
    // run's temperature probes.
    const auto mapped = uniformity_survey::MapWindowToDataPoints(start.GetMilliseconds(), end.GetMilliseconds(),
                                                                 interval, RunIntervalStep(*run));
    return {CMilliseconds(mapped.first), CMilliseconds(mapped.second)};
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
    // Hidden until OnInitDialog has chosen its text, which differs between a single set point, a
    // step of a sequence and the last step.
    instruction->setVisible(false);
    layout->addWidget(AddControl(instruction, IDC_INSTRUCTION));
    // The closing section: the picture beside the two notes, then Finish
    // and Report.
    auto* last = new QFrame;
    last->setFrameShape(QFrame::StyledPanel);
    auto* lastLayout = new QHBoxLayout(last);
    lastLayout->addWidget(AddControl(new QLabel, IDC_PICTURE), 0, Qt::AlignTop);
    auto* notes = new QVBoxLayout;
    for (int id : {static_cast<int>(IDC_LAST_NOTE), static_cast<int>(IDC_REPORT_NOTE)}) {
        auto* note = new QLabel;
        note->setWordWrap(true);
        notes->addWidget(AddControl(note, id));
    }
    auto* report = new QPushButton(OperatorModeLabel(41805, "Finish and Report"));
    notes->addWidget(AddControl(report, IDC_FINISH_AND_REPORT), 0, Qt::AlignRight);
    connect(report, &QPushButton::clicked, this, [this] { OnFinishAndReport(); });
    lastLayout->addLayout(notes, 1);
    layout->addWidget(AddControl(last, IDC_LAST_FRAME));
    auto* buttons = new QHBoxLayout;
    m_buttons = buttons;
    // Each row joins a button's id, its label with a fallback, and the method it calls. The order
    // of the rows is the order of the buttons from left to right.
    const struct {
        int id;
        UINT textId;
        const char* text;
        void (CTempUniformitySurveySelectSetPointsDlg::*handler)();
    } rows[] = {
        {IDC_PREVIOUS_SET_POINT, 41814, "< Previous", &CTempUniformitySurveySelectSetPointsDlg::OnPreviousSetPoint},
        {IDC_NEXT_SET_POINT, 41815, "Next >", &CTempUniformitySurveySelectSetPointsDlg::OnNextSetPoint},
        {IDC_FINISH_RANGES, 41816, "Finish", &CTempUniformitySurveySelectSetPointsDlg::OnFinishRanges},
        {IDC_CANCEL_RANGE, 41800, "Cancel", &CTempUniformitySurveySelectSetPointsDlg::OnCancelRange},
        {IDC_HELP, survey_set_point_range_dlg::kHelpButton, "Help", &CTempUniformitySurveySelectSetPointsDlg::OnHelp},
    };
    for (const auto& row : rows) {
        auto* button = new QPushButton(OperatorModeLabel(row.textId, row.text));
        buttons->addWidget(AddControl(button, row.id));
        // The member pointer is copied because the table is local to the constructor, while the
        // connected lambda lives as long as the button.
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
        // Both copies start equal. StoreWindow reads the current one, RestoreSavedWindows the
        // saved one, so a single set point can be put back whatever was dragged. Without a set
        // point both keep their initial values, and nothing is written back later either.
        m_currentStart = m_savedStart = point->GetStartTime();
        m_currentEnd = m_savedEnd = point->GetEndTime();
        m_currentSecondStart = m_savedSecondStart = point->GetSecondStartTime();
        m_currentSecondEnd = m_savedSecondEnd = point->GetSecondEndTime();
    }
    SetDlgItemText(IDC_HELP, OperatorModeText(kHelpButton, "Help"));
    SetDlgItemText(IDC_LAST_NOTE, OperatorModeText(kLastSetPointNote, ""));
    SetDlgItemText(IDC_REPORT_NOTE, OperatorModeText(kReportNote, ""));
    auto show = [this](int id, bool on) {
        if (QWidget* control = GetDlgItem(id))
            control->setVisible(on);
    };
    if (m_bSequence) {
        // The index counts from 0: of 3 set points, index 2 is the last (3 == 2 + 1). Finish is
        // then shown and Next disabled, while Previous is disabled only at index 0.
        const bool last = m_pParameters != nullptr && m_pParameters->GetSetPointCount() == m_nIndex + 1;
        // The last set point has no Next: its line names the button that ends the ranges.
        SetDlgItemText(IDC_INSTRUCTION, OperatorModeText(last ? kLastSequenceText : kSequenceText, ""));
        show(IDC_FINISH_RANGES, last);
        EnableDlgItem(IDC_NEXT_SET_POINT, last ? FALSE : TRUE);
        EnableDlgItem(IDC_PREVIOUS_SET_POINT, m_nIndex >= 1 ? TRUE : FALSE);
    } else {
        setWindowTitle(OperatorModeText(kSingleCaption, "Survey Range").GetString());
        show(IDC_NEXT_SET_POINT, false);
        show(IDC_PREVIOUS_SET_POINT, false);
        // A single set point reuses the Finish button as its OK, so OnFinishRanges serves both
        // ways of working.
        if (auto* finish = GetDlgItemAs<QPushButton>(IDC_FINISH_RANGES))
            finish->setText(OperatorModeText(survey_set_point_range_dlg::kOkButton, "OK").GetString());
        SetDlgItemText(IDC_INSTRUCTION, OperatorModeText(kSingleText, ""));
        PlaceSingleButtons();
    }
    show(IDC_INSTRUCTION, true);
    if (auto* picture = GetDlgItemAs<QLabel>(IDC_PICTURE)) {
        QImage image;
        // If the picture cannot be loaded its label stays empty and the dialog works on.
        if (kalvix::ui::LoadBitmapResource(IDB_PICTURE, image) && !image.isNull())
            picture->setPixmap(QPixmap::fromImage(image));
    }
    // The closing section only on the last set point of a sequence; without
    // it the buttons move up and the dialog is shorter by as much.
    for (int id : {IDC_LAST_NOTE, IDC_REPORT_NOTE, IDC_PICTURE, IDC_FINISH_AND_REPORT, IDC_LAST_FRAME})
        show(id, m_bLast != 0);
    // The size is taken after the last change of visibility, since hidden widgets take no room in
    // the layout. Editing is announced only after that, when the windows have been read and the
    // controls are ready.
    adjustSize();
    SendEditRanges(1);
    return TRUE;
}

void CTempUniformitySurveySelectSetPointsDlg::PlaceSingleButtons()
{
    if (m_buttons == nullptr)
        return;
    QWidget* finish = GetDlgItem(IDC_FINISH_RANGES);
    QWidget* cancel = GetDlgItem(IDC_CANCEL_RANGE);
    QWidget* help = GetDlgItem(IDC_HELP);
    // All three buttons are checked before the first is removed, so a missing one leaves the row
    // as the constructor built it.
    if (finish == nullptr || cancel == nullptr || help == nullptr)
        return;
    // removeWidget takes a button out of the layout without deleting it. The stretches on either
    // side then centre OK and Cancel and push Help to the right edge. Stretches and spacing are
    // not removed, so a second call would add more of them.
    for (QWidget* button : {finish, cancel, help})
        m_buttons->removeWidget(button);
    m_buttons->addStretch(1);
    m_buttons->addWidget(finish);
    m_buttons->addSpacing(4);
    m_buttons->addWidget(cancel);
    m_buttons->addStretch(1);
    m_buttons->addWidget(help);
}

void CTempUniformitySurveySelectSetPointsDlg::OnHelp()
{
    if (IAppServices* services = GetAppServices())
        services->ShowDialogHelp(IDD);
}

void CTempUniformitySurveySelectSetPointsDlg::RestoreSavedWindows()
{
    CFurnaceSurveyAnalysisSetPoint* point = m_pParameters != nullptr ? m_pParameters->GetSetPoint(m_nIndex) : nullptr;
    if (point == nullptr)
        return;
    // The values go back as they were read, without mapping, so cancelling does not move a window
    // onto the data points.
    point->SetStartTime(m_savedStart);
    point->SetEndTime(m_savedEnd);
    point->SetSecondStartTime(m_savedSecondStart);
    point->SetSecondEndTime(m_savedSecondEnd);
}

void CTempUniformitySurveySelectSetPointsDlg::SendEditRanges(int start)
{
    // Registered once, on first use. Receivers must register exactly the same text, as the text
    // alone leads to the same message number. The value sent is 1 for the start of editing and 0
    // for its end; without a main window nothing is sent.
    static const UINT editRanges = RegisterWindowMessage("Analysis View: Edit Furnace Ranges");
    if (QWidget* main = survey_set_point_range_dlg::RangeMainWindow())
        SendMessageToDescendants(main, editRanges, 0, start);
}

void CTempUniformitySurveySelectSetPointsDlg::Report(int cancelled)
{
    // The callback is optional. It gets 1 after a cancel and 0 otherwise, and can read from the
    // dialog which way it was left.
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
    using survey_set_point_range_dlg::MappedWindow;
    // Each window is mapped by itself, so the two may end up on different intervals when the run's
    // interval changed between them. The mapped times go into the set point only; the current copy
    // keeps what was dragged.
    const auto window = MappedWindow(m_pRun, *options, m_currentStart, m_currentEnd);
    const auto second = MappedWindow(m_pRun, *options, m_currentSecondStart, m_currentSecondEnd);
    point->SetStartTime(window.first);
    point->SetEndTime(window.second);
    point->SetSecondStartTime(second.first);
    point->SetSecondEndTime(second.second);
}

void CTempUniformitySurveySelectSetPointsDlg::OnNextSetPoint()
{
    SendEditRanges(0);
    StoreWindow();
    // Next, Previous and Finish all end with IDOK and report 0; the opener tells them apart by
    // m_bBack and m_bFinished, neither of which is set here.
    EndDialog(IDOK);
    Report(0);
}

void CTempUniformitySurveySelectSetPointsDlg::OnPreviousSetPoint()
{
    // Going back keeps what was dragged, as going on does: the windows are
    // the user's work, undone only by Cancel.
    SendEditRanges(0);
    m_bBack = 1;
    StoreWindow();
    EndDialog(IDOK);
    Report(0);
}

void CTempUniformitySurveySelectSetPointsDlg::OnFinishRanges()
{
    m_bFinished = 1;
    // After a sequence the selection returns to the first set point. Selection and windows are
    // both in place before the views hear that editing is over.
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
    // The ranges are finished first, so the report command finds the stored windows in the set
    // point. No member of the dialog is used after OnFinishRanges returns.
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
    // A single set point undoes itself: the saved windows are back before the views are told and
    // before the callback runs.
    RestoreSavedWindows();
    SendEditRanges(0);
    EndDialog(IDCANCEL);
    Report(1);
}

void CTempUniformitySurveySelectSetPointsDlg::OnOK()
{
    // Routed through the Finish handler so that the windows are stored and the opener gets its
    // report, which ending the dialog alone would not do.
    OnFinishRanges();
}

void CTempUniformitySurveySelectSetPointsDlg::OnCancel()
{
    // Takes the Cancel button's way, so a sequence still asks its question first and a single set
    // point gets its windows back.
    OnCancelRange();
}
