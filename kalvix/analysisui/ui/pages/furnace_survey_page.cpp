/*
 * Builds and runs the furnace survey tab: a band with a set point selector, the selected set
 * point's time window and edit and delete buttons, above the item that shows the survey results.
 * SetVekfile starts it all, and BuildSurveyControls then makes either the full band or a single
 * message label. The set points are not held here but looked up in the run's recipe whenever they
 * are needed, and the selector's index doubles as the set point's index. User actions change those
 * parameters and then post a registered message to the widget two levels up, which is how the rest
 * of the view learns of them. A deletion first stores the state that Undo puts back.
 */
#include "kalvix/analysisui/ui/pages/furnace_survey_page.h"
#include "kalvix/analysis/results/furnace_survey_analysis_results.h"

#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/analysis_view_page_item.h"
#include "kalvix/analysisui/ui/pages/analysis_view_page_items.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/dialog_buttons.h"
#include "kalvix/foundation/ui/drawing_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_audit.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/message_box.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace furnace_page_local {

constexpr UINT IDS_SURVEY_TITLE = 33893;
constexpr UINT IDS_SET_POINT_ENTRY = 33894;
constexpr UINT IDS_WINDOW_LABEL = 33891;
constexpr UINT IDS_EDIT = 33890;
constexpr UINT IDS_DELETE = 33860;
constexpr UINT IDS_DELETE_QUESTION = 33859;
constexpr UINT IDS_CORRECTION_0 = 33897;
constexpr UINT IDS_CORRECTION_1 = 24076;
constexpr UINT IDS_CORRECTION_ROUNDED = 24107;
// Read in pairs, the left and right edge of one control: 0 and 1 the selector, 2 and 3 the
// window's label, 4 and 5 its value, 6 and 7 the edit button, 8 and 9 the delete button, 10 and 11
// a warning's icon, 12 and 13 its text. A changed order in the list moves the wrong controls.
constexpr UINT IDS_X_LAYOUT = 33946;
// Entry 0 is the top of the first warning row when there is one warning at most, entry 1 its top
// when there are more, and entry 2 the row height.
constexpr UINT IDS_ROW_LAYOUT = 24075;
constexpr UINT IDB_WARNING = 24080;
constexpr int kSurveyType = 18;
constexpr int kItemTop = 29;

// A layout constant of the pack; 0 where it has none.
int Layout(int index, UINT id)
{
    // The 0 for a missing entry is why the callers put a lower bound on their widths: with both
    // edges 0 the selector still gets 60 pixels.
    return GetResourceListWidth(index, id, 0);
}

// Puts the arguments into a loaded text by position. The numbered marker is tried first, so a
// translation may reorder them: "%2 %3 (%1)" with 2, 180 and C gives "180 C (2)". A text without
// the marker for an argument has its %s replaced instead.
CString FillArguments(UINT id, const std::vector<std::string>& arguments)
{
    CString text = kalvix::ui::LoadKitString(id);
    for (size_t i = 0; i < arguments.size(); ++i) {
        CString marker;
        marker.Format("%%%d", static_cast<int>(i + 1));
        if (text.Find(marker) >= 0)
            text.Replace(marker, arguments[i].c_str());
        else
            text.Replace("%s", arguments[i].c_str());
    }
    return text;
}

// The id is registered on first use and kept, as the same string gives the same id for the whole
// session. The receiver must register exactly this string to recognise the message.
UINT OptionsChangedMessage()
{
    static const UINT message = RegisterWindowMessage("Analysis View: Options Changed");
    return message;
}

} // namespace furnace_page_local

// Listens for the message that locks or unlocks the band, and ties the help key to this tab's
// topic. The help handler looks the services up at each key press and does nothing while there are
// none.
CAnalysisFurnaceSurveyPage::CAnalysisFurnaceSurveyPage(CAnalysisView* view) : CAnalysisViewPage(view, nullptr)
{
    static const UINT editRanges = RegisterWindowMessage("Analysis View: Edit Furnace Ranges");
    kalvix::ui::OnWindowMessage(this, editRanges,
                                [this](CWindowMessageEvent& event) -> LRESULT { return OnEditFurnaceRanges(event.m_lParam); });
    // F1 on the survey's grid or band opens the survey results' own topic.
    ConnectHelpKey(this, [] {
        if (IAppServices* services = GetAppServices())
            services->ShowDialogHelp(IDD_FURNACE_SURVEY_TAB);
    });
}

CAnalysisFurnaceSurveyPage::~CAnalysisFurnaceSurveyPage() = default;

int CAnalysisFurnaceSurveyPage::SetResultsSet(CResultsSet* set)
{
    m_pResultsSet = set;
    return 1;
}

// Takes one run for the page's lifetime and returns 0 for a null or second one. The run is stored
// before the controls are built because BuildSurveyControls and Parameters both read it from the
// member.
int CAnalysisFurnaceSurveyPage::SetVekfile(CVekfile* run)
{
    if (m_pVekfile != nullptr || run == nullptr)
        return 0;
    m_pVekfile = run;
    if (BuildSurveyControls() != 1)
        return 0;
    return CreateButtons(31);
}

// Finds the survey parameters afresh on every call, so no pointer to them is kept between user
// actions. The result is null without a run, without a recipe, or when the recipe has no
// parameters of this type, and callers must check for it.
CFurnaceSurveyAnalysisParameters* CAnalysisFurnaceSurveyPage::Parameters() const
{
    const CRecipe* recipe = m_pVekfile != nullptr ? m_pVekfile->GetRecipe() : nullptr;
    return recipe != nullptr ? dynamic_cast<CFurnaceSurveyAnalysisParameters*>(
                                   recipe->FindAnalysisParameters(furnace_page_local::kSurveyType, 0))
                             : nullptr;
}

// Returns 1 both for the full band and for the message that stands in for it, so SetVekfile goes
// on to create the page's buttons in either case. Only a missing view or run gives 0.
int CAnalysisFurnaceSurveyPage::BuildSurveyControls()
{
    using namespace furnace_page_local;
    if (m_pView == nullptr || m_pVekfile == nullptr)
        return 0;
    const QFont normal = font();
    const QFont bold = m_pView->CreateItemFont(kItemFontFace, 700);
    // The analyses come from the run, by the page's set index, and not from the set that
    // SetResultsSet stored.
    CResultsSet* set = m_pVekfile->GetResultsSet(m_nResultsSetIndex);
    CAnalysis* first = set != nullptr && set->GetAnalysisCount() > 0 ? set->GetAnalysis(0) : nullptr;
    const bool switchedOn = first != nullptr && first->GetFlags() != 0;
    m_sheetPages.assign(3, 1);
    CFurnaceSurveyAnalysisParameters* parameters = Parameters();
    UINT message = 0;
    if (parameters == nullptr || parameters->GetSetPointCount() == 0)
        message = IDS_SURVEY_NO_SET_POINTS;
    else if (!switchedOn)
        message = IDS_SURVEY_SWITCHED_OFF;
    // Missing set points take precedence over a survey that is switched off. On this path the
    // selector, the window value and the buttons stay null, which is why the other methods test
    // them before use.
    if (message != 0) {
        m_pMessage = new QLabel(kalvix::ui::ToQString(kalvix::ui::LoadKitString(message)), this);
        m_pMessage->setObjectName(QString::number(kSurveyMessageId));
        m_pMessage->setFont(normal);
        m_pMessage->setWordWrap(true);
        m_pMessage->setGeometry(45, 30, 705, 45);
        m_pMessage->show();
        return 1;
    }
    CString title = kalvix::ui::LoadKitString(IDS_SURVEY_TITLE);
    SetTitle(title.IsEmpty() ? CString("Uniformity Survey") : title);
    CreateTitle();
    // The survey item under the band.
    m_nTopMargin = kItemTop;
    auto* item = new CAnalysisFurnaceSurveyViewPageItem(this, set, nullptr);
    item->setParent(this);
    item->SetTitle(GetTitle());
    AddItem(item, 33901, 0, first);
    // The set point selector and the window of the selected one.
    const CUnitsFormatter* formatter = m_pView->GetUnitsFormatter();
    m_pSelector = new QComboBox(this);
    m_pSelector->setObjectName(QString::number(kSurveySetPointSelectorId));
    m_pSelector->setFont(normal);
    m_pSelector->setGeometry(Layout(0, IDS_X_LAYOUT), 3, std::max(Layout(1, IDS_X_LAYOUT) - Layout(0, IDS_X_LAYOUT), 60),
                             22);
    // A set point that comes back null still gets an entry, shown as 0 degrees Celsius in the
    // user's unit. Skipping it would shift the entries after it away from their set points'
    // indexes.
    for (int s = 0; s < parameters->GetSetPointCount(); ++s) {
        const CFurnaceSurveyAnalysisSetPoint* point = parameters->GetSetPoint(s);
        const double celsius = point != nullptr ? point->GetSetPointTemperature().GetCelsius() : 0.0;
        const std::string temperature = formatter != nullptr ? formatter->FormatTemperature(celsius) : std::string();
        const std::string unit = formatter != nullptr ? formatter->GetTemperatureUnitText() : std::string();
        m_pSelector->addItem(kalvix::ui::ToQString(FillArguments(IDS_SET_POINT_ENTRY, {std::to_string(s + 1), temperature, unit})));
    }
    // A stored selection outside the list is brought to the nearest entry: with 3 set points, 5
    // becomes 2. The upper bound cannot fall below 0, since an empty list of set points has
    // already returned with the message.
    m_pSelector->setCurrentIndex(std::clamp(parameters->GetSelectedSetPoint(), 0, m_pSelector->count() - 1));
    // The activated signal comes from the user's choice alone, so setting the index above or
    // removing an entry in OnDeleteSetPoint does not run OnSetPointChanged.
    connect(m_pSelector, qOverload<int>(&QComboBox::activated), this, [this](int) { OnSetPointChanged(); });
    m_pSelector->show();
    m_pWindowLabel = new QLabel(kalvix::ui::ToQString(kalvix::ui::LoadKitString(IDS_WINDOW_LABEL)), this);
    m_pWindowLabel->setObjectName(QString::number(kSurveyWindowLabelId));
    m_pWindowLabel->setFont(bold);
    m_pWindowLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pWindowLabel->setGeometry(Layout(2, IDS_X_LAYOUT), 4, std::max(Layout(3, IDS_X_LAYOUT) - Layout(2, IDS_X_LAYOUT), 0), 20);
    m_pWindowLabel->show();
    m_pWindowValue = new QLabel(this);
    m_pWindowValue->setObjectName(QString::number(kSurveyWindowValueId));
    m_pWindowValue->setFont(normal);
    m_pWindowValue->setFrameShape(QFrame::Panel);
    m_pWindowValue->setFrameShadow(QFrame::Sunken);
    m_pWindowValue->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pWindowValue->setGeometry(Layout(4, IDS_X_LAYOUT), 3, std::max(Layout(5, IDS_X_LAYOUT) - Layout(4, IDS_X_LAYOUT), 0), 21);
    m_pWindowValue->show();
    // Must follow the creation of the value label, as ShowSetPointWindow returns at once while
    // that is null.
    ShowSetPointWindow(m_pSelector->currentIndex());
    m_pEditButton = new QPushButton(kalvix::ui::ToQString(kalvix::ui::LoadKitString(IDS_EDIT)), this);
    m_pEditButton->setObjectName(QString::number(kSurveyEditButtonId));
    m_pEditButton->setFont(normal);
    m_pEditButton->setGeometry(Layout(6, IDS_X_LAYOUT), 3, std::max(Layout(7, IDS_X_LAYOUT) - Layout(6, IDS_X_LAYOUT), 0), 21);
    connect(m_pEditButton, &QPushButton::clicked, this, [this]() { OnEditSetPoint(); });
    m_pEditButton->show();
    m_pDeleteButton = new QPushButton(kalvix::ui::ToQString(kalvix::ui::LoadKitString(IDS_DELETE)), this);
    m_pDeleteButton->setObjectName(QString::number(kSurveyDeleteButtonId));
    m_pDeleteButton->setFont(normal);
    m_pDeleteButton->setGeometry(Layout(8, IDS_X_LAYOUT), 3, std::max(Layout(9, IDS_X_LAYOUT) - Layout(8, IDS_X_LAYOUT), 0), 21);
    connect(m_pDeleteButton, &QPushButton::clicked, this, [this]() { OnDeleteSetPoint(); });
    m_pDeleteButton->show();
    AddWarnings();
    const CAnalysisViewOptions* options = GetViewOptions();
    // Without view options the band is enabled. Otherwise it takes the state that
    // OnEditFurnaceRanges last stored, so a page built later opens locked or unlocked accordingly.
    EnableBand(options == nullptr || options->m_bFurnaceSurveyEditable != 0);
    return 1;
}

// Gathers the texts first and places them afterwards, because the top of the first row depends on
// how many there are.
void CAnalysisFurnaceSurveyPage::AddWarnings()
{
    using namespace furnace_page_local;
    // The runs whose readings carry a measurement correction of each kind
    // (the loggers of a multi-logger set, else the run itself while it is
    // shown) with the probes it covers, and the rounding of corrected
    // readings.
    std::vector<CString> texts;
    for (const int kind : {0, 1}) {
        if (SurveyCorrectedRunCount(*m_pVekfile, kind) == 0)
            continue;
        CString text = kalvix::ui::LoadKitString(kind == 0 ? IDS_CORRECTION_0 : IDS_CORRECTION_1);
        const CString probes = m_pVekfile->GetCorrectionsText(kind, false);
        if (!probes.IsEmpty())
            text += CString(" (") + probes + CString(")");
        texts.push_back(text);
    }
    if (m_pVekfile->GetRoundValues() != 0)
        texts.push_back(kalvix::ui::LoadKitString(IDS_CORRECTION_ROUNDED));
    // Rows follow one another by the row height: from a top of 4 with a height of 14, three
    // warnings stand at 4, 18 and 32. The height is at least 14, so rows stay apart even when the
    // layout list has no entry.
    int y = Layout(texts.size() < 2 ? 0 : 1, IDS_ROW_LAYOUT);
    const int height = std::max(Layout(2, IDS_ROW_LAYOUT), 14);
    for (const CString& text : texts) {
        // The page owns the icon and the label as their parent. An icon whose bitmap fails to load
        // stays empty, and its text is shown all the same.
        auto* icon = new QLabel(this);
        CBitmap bitmap;
        if (LoadMappedBitmap(&bitmap, IDB_WARNING))
            icon->setPixmap(QPixmap::fromImage(bitmap.Image()));
        icon->setGeometry(Layout(10, IDS_X_LAYOUT), y, std::max(Layout(11, IDS_X_LAYOUT) - Layout(10, IDS_X_LAYOUT), 16),
                          height);
        icon->show();
        auto* label = new QLabel(kalvix::ui::ToQString(text), this);
        label->setStyleSheet("color: #ff0000;");
        label->setGeometry(Layout(12, IDS_X_LAYOUT), y - 1,
                           std::max(Layout(13, IDS_X_LAYOUT) - Layout(12, IDS_X_LAYOUT), 200), height + 1);
        label->show();
        m_warnings.push_back(label);
        y += height;
    }
}

// Locks the controls that select or change a set point; the window's label and value are left as
// they are. Controls not built, as when the page shows a message, are passed over.
void CAnalysisFurnaceSurveyPage::EnableBand(bool enabled)
{
    for (QWidget* control : {static_cast<QWidget*>(m_pSelector), static_cast<QWidget*>(m_pEditButton),
                             static_cast<QWidget*>(m_pDeleteButton)})
        if (control != nullptr)
            control->setEnabled(enabled);
}

// The window is the time from the set point's start to its end, taken in milliseconds and
// formatted in the user's time unit: a start of 600000 and an end of 2400000 give 1800000, half an
// hour. When the formatter, parameters or set point are missing, the old text stays.
void CAnalysisFurnaceSurveyPage::ShowSetPointWindow(int index)
{
    const CFurnaceSurveyAnalysisParameters* parameters = Parameters();
    const CUnitsFormatter* formatter = m_pView != nullptr ? m_pView->GetUnitsFormatter() : nullptr;
    if (m_pWindowValue == nullptr || formatter == nullptr || parameters == nullptr)
        return;
    const CFurnaceSurveyAnalysisSetPoint* point = parameters->GetSetPoint(index);
    if (point == nullptr)
        return;
    const std::int64_t length = point->GetEndTime().GetMilliseconds() - point->GetStartTime().GetMilliseconds();
    m_pWindowValue->setText(kalvix::ui::ToQString(FormatTimeWithUnit(*formatter, length)));
    m_pWindowValue->repaint();
}

void CAnalysisFurnaceSurveyPage::OnSetPointChanged()
{
    CFurnaceSurveyAnalysisParameters* parameters = Parameters();
    if (m_pSelector == nullptr || parameters == nullptr || m_pSelector->currentIndex() < 0)
        return;
    // Choosing the entry already selected ends here, so the view is not told of a change that did
    // not happen.
    if (m_pSelector->currentIndex() == parameters->GetSelectedSetPoint())
        return;
    parameters->SetSelectedSetPoint(m_pSelector->currentIndex());
    ShowSetPointWindow(m_pSelector->currentIndex());
    // The message is posted, not sent, so it is handled after this slot has returned. Its last
    // argument is 0 for a new selection and 1 for a deletion.
    if (QWidget* grandparent = parentWidget() != nullptr ? parentWidget()->parentWidget() : nullptr)
        PostMessage(grandparent, furnace_page_local::OptionsChangedMessage(), 0, 0);
}

// The order of the steps matters: the undo state and the audit record both need the set point
// still in place, and the alarms and approach starts are brought into line after it has gone.
void CAnalysisFurnaceSurveyPage::OnDeleteSetPoint()
{
    CFurnaceSurveyAnalysisParameters* parameters = Parameters();
    if (m_pSelector == nullptr || parameters == nullptr || m_pSelector->currentIndex() < 0)
        return;
    // Any answer but Yes leaves here, before anything has been stored or changed.
    if (AfxMessageBox(furnace_page_local::IDS_DELETE_QUESTION, MB_YESNO) != IDYES)
        return;
    const int index = m_pSelector->currentIndex();
    if (m_pVekfile != nullptr)
        KeepDeletionForUndo(*m_pVekfile, *parameters);
    // The deletion and the new numbers of the set points after it are told
    // in the run's audit trail.
    if (m_pVekfile != nullptr)
        RecordSurveySetPointDeleted(*m_pVekfile, *parameters, index,
                                    m_pView != nullptr ? m_pView->GetUnitsFormatter() : nullptr);
    parameters->RemoveSetPoint(index);
    // Its events and alarms go with it, on every logger's run; those of the
    // set points after it take their new numbers.
    if (m_pVekfile != nullptr)
        m_pVekfile->RemoveItemAlarms(CFurnaceSurveyAnalysisResults::kType, index, true);
    // The set point after the deleted one now follows another: with located
    // windows (the same switches the survey's settings page looks at) every
    // set point's approach is found again from the end of the one before.
    if (m_pVekfile != nullptr && (parameters->m_nApproachBandMode != 0 || parameters->m_nShowApproachStart != 0))
        parameters->CalculateApproachStarts(m_pVekfile);
    // The entry goes at the same index as the set point, which keeps the selector and the
    // parameters in step.
    m_pSelector->removeItem(index);
    // Deleting the last entry can leave the selection past the end: with 3 set points and 2
    // selected, 2 remain and the selection becomes 1. When none remain it becomes 0, not -1.
    if (parameters->GetSelectedSetPoint() >= parameters->GetSetPointCount())
        parameters->SetSelectedSetPoint(std::max(parameters->GetSetPointCount() - 1, 0));
    if (QWidget* grandparent = parentWidget() != nullptr ? parentWidget()->parentWidget() : nullptr)
        PostMessage(grandparent, furnace_page_local::OptionsChangedMessage(), 0, 1);
}

// Copies what the deletion will change and hands the services a function that restores it. Without
// services nothing is kept, and the caller deletes the set point all the same.
void CAnalysisFurnaceSurveyPage::KeepDeletionForUndo(CVekfile& run, const CFurnaceSurveyAnalysisParameters& parameters)
{
    IAppServices* services = GetAppServices();
    if (services == nullptr)
        return;
    // The set points and every logger's alarms as they are before the
    // deletion; Edit > Undo puts them back and the trail tells it.
    struct SKept
    {
        CVekfile* run;
        std::vector<CAlarm> alarms;
    };
    std::vector<SKept> kept;
    // The run itself comes first and then its overlays, as the deletion removes alarms from the
    // loggers' runs too.
    std::vector<CVekfile*> runs{&run};
    for (int i = 0; i < run.GetOverlayCount(); ++i)
        if (CVekfile* overlay = run.GetOverlay(i))
            runs.push_back(overlay);
    for (CVekfile* one : runs) {
        SKept alarms{one, {}};
        for (int i = 0; i < one->GetAlarmCount(); ++i)
            if (const CAlarm* alarm = one->GetAlarm(i))
                alarms.alarms.push_back(*alarm);
        kept.push_back(std::move(alarms));
    }
    auto before = std::make_shared<CFurnaceSurveyAnalysisParameters>(parameters);
    const CUnitsFormatter* units = m_pView != nullptr ? m_pView->GetUnitsFormatter() : nullptr;
    CVekfile* surveyed = &run;
    // The function may run long after the deletion. It owns copies of the set points and alarms
    // but holds plain pointers to the runs and the units formatter, and it finds the recipe's
    // parameters again when it runs. If they are gone by then, the alarms are left alone as well.
    services->KeepRunEditForUndo(&run, [surveyed, before, kept, units] {
        CRecipe* recipe = surveyed->GetRecipe();
        auto* now = recipe != nullptr ? dynamic_cast<CFurnaceSurveyAnalysisParameters*>(
                                            recipe->FindAnalysisParameters(CFurnaceSurveyAnalysisParameters::kTypeCode, 0))
                                      : nullptr;
        if (now == nullptr)
            return;
        // Given both the present and the kept set points, so it must come before the assignment
        // that makes them equal. The assignment overwrites the recipe's object in place, so
        // pointers to that object still hold.
        RecordSurveyRedone(*surveyed, now, *before, units);
        *now = *before;
        // The count is taken at the time of the undo, so the whole present list is replaced,
        // including alarms added since the deletion.
        for (const SKept& one : kept)
            one.run->ReplaceAlarms(0, one.run->GetAlarmCount(), one.alarms);
    });
}

// Changes nothing itself: it posts the selected set point's index to the widget two levels up,
// which is asked to do the editing.
void CAnalysisFurnaceSurveyPage::OnEditSetPoint()
{
    static const UINT editSetPoints = RegisterWindowMessage("Analysis View: Edit Furnace Set Points");
    if (m_pSelector == nullptr || m_pSelector->currentIndex() < 0)
        return;
    if (QWidget* grandparent = parentWidget() != nullptr ? parentWidget()->parentWidget() : nullptr)
        PostMessage(grandparent, editSetPoints, 0, m_pSelector->currentIndex());
}

// The argument works in reverse: 0 unlocks the band and any other value locks it. The state also
// goes into the view options, where BuildSurveyControls reads it.
LRESULT CAnalysisFurnaceSurveyPage::OnEditFurnaceRanges(LPARAM lParam)
{
    if (CAnalysisViewOptions* options = GetViewOptions())
        options->m_bFurnaceSurveyEditable = lParam == 0 ? 1 : 0;
    EnableBand(lParam == 0);
    return 1;
}

void CAnalysisFurnaceSurveyPage::showEvent(QShowEvent* event)
{
    if (m_pWindowValue != nullptr)
        m_pWindowValue->repaint();
    CAnalysisViewPage::showEvent(event);
}
