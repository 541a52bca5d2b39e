/*
 * Builds the main window's two views through templates and wires the graph view to its
 * surroundings. GraphViewContext packs values and callbacks into one context, through which the
 * graph view reaches the document, its runs and prediction, and the command router.
 * RegisterMainViewTemplates adds the two templates. CreateView later runs a template's factory,
 * and the graph's factory completes the context with the callbacks that need the view itself
 * before handing it over. The template list owns the templates and finds them by index, by view
 * object or by view class.
 */
#include "kalvix/app/ui/sdi_doc_template.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/app/ui/kalvix_app.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/menu_model.h"
#include "kalvix/app/ui/kalvix_view.h"
#include "kalvix/app/ui/main_frame.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/graph/ui/views/graph_view.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/prediction/ui/animation_wnd.h"
#include "platform/ui/command.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QLabel>
#include <QPointer>

#include <ctime>

#include <memory>

namespace sdi_doc_template {

// The question that offers a predicted run for saving.
constexpr UINT kSavePredictedRunQuestion = 2801;

// Copies the application's menu items into the graph's own item type, calling itself for the items
// under each entry, so nesting and order are kept at any depth. An item without children gets an
// empty list, which ends the recursion.
std::vector<SGraphMenuItem> ToGraphMenu(const std::vector<SMenuItem>& items)
{
    std::vector<SGraphMenuItem> made;
    for (const SMenuItem& item : items) {
        SGraphMenuItem entry;
        entry.id = item.id;
        entry.text = item.text.GetString();
        entry.popup = item.popup;
        entry.items = ToGraphMenu(item.items);
        made.push_back(std::move(entry));
    }
    return made;
}

// What the graph view reads of the document and the application.
SGraphViewContext GraphViewContext(CKalvixDoc* document)
{
    // Values assigned directly, such as the product family, are read once, when the context is
    // made. What changes later, such as the current run, is a callback that asks the document on
    // each call. The callbacks hold the bare document pointer, so the document has to outlive
    // every use of them.
    SGraphViewContext context;
    // Without a document the context goes back with none of the callbacks below set, since those
    // that capture the document would dereference null when called.
    if (document == nullptr)
        return context;
    IAppServices* services = GetAppServices();
    context.globalOptions = document->GetOptions();
    context.unitsFormatter = services != nullptr ? services->GetUnitsFormatter() : nullptr;
    if (context.unitsFormatter == nullptr) {
        // Without the application: the default units.
        static CUnitsFormatter defaults;
        // The context keeps only an address. The static formatter lives until the program ends,
        // where a local one would leave that address dangling once this function returns.
        context.unitsFormatter = &defaults;
    }
    context.productFamily = document->GetProductFamily();
    context.run = [document] { return document->GetVekfile(); };
    context.trend = [document] { return document->GetCurrentTrendAnalysis(); };
    context.isFeatureShown = [document](int feature) {
        CCustomizeableFeatures* features = document->GetCustomizeableFeatures();
        return features == nullptr || features->IsFeatureShown(feature) != 0;
    };
    context.isAnalysisShown = [document](int kind) {
        CCustomizeableFeatures* features = document->GetCustomizeableFeatures();
        return features == nullptr || features->IsAnalysisShown(0, 0, static_cast<unsigned>(kind)) != 0;
    };
    context.updateAllViews = [document](int hint) { document->UpdateAllViews(hint); };
    context.runCommand = [](UINT command) { CCommandRouter::Instance().Execute(command); };
    context.loadMenu = [](UINT resource) {
        const CMenuBar bar = LoadMenuResource(resource, [](UINT id) { return CString(LoadStringText(id).c_str()); });
        // The graph's menu is the first popup of the resource; further popups are ignored. A
        // resource without popups gives an empty menu, as front() must not be called on an empty
        // list.
        return bar.popups.empty() ? std::vector<SGraphMenuItem>() : ToGraphMenu(bar.popups.front().items);
    };
    // The state is a set of flags joined with OR, so several can hold at once. With the oven start
    // tool open, the result holds both kDocumentOvenStartTool and kDocumentAdjusting; with no live
    // run and nothing open it is 0.
    context.documentState = [document] {
        int state = document->IsRealTimeModeActive() ? int(kDocumentLiveRun) : 0;
        if (document->IsOvenStartToolOpen() || document->IsEditToolOpen(kToolOvenStart))
            state |= kDocumentOvenStartTool;
        if (document->IsEditToolOpen(kToolZoneLengths))
            state |= kDocumentZoneLengthTool;
        // Adjusting the run: the oven start, the zone lengths or another of
        // its editing tools is open.
        if (document->IsOvenStartToolOpen() || document->IsEditToolOpen())
            state |= kDocumentAdjusting;
        // A range dragged on the graph for an open window: a survey set
        // point's, the area under the curve's or the solar uniformity's.
        if (document->IsSetPointSelectionOpen() || document->GetAreaOptionsWindow() != nullptr
            || document->GetSolarUniformityWindow() != nullptr)
            state |= kDocumentRangeEditing;
        return state;
    };
    // Points of a run of type 11 are dragged on the chart; the run is
    // recalculated when the mouse lets go.
    context.isRunEditable = [document] {
        const CVekfile* run = document->GetVekfile();
        return run != nullptr && run->GetSourceType() == 1 && run->GetRunType() == 11;
    };
    context.recalculateEditedRun = [document] { document->RecalculateKindElevenRun(FALSE); };
    context.isCurveEditing = [document] { return document->IsToleranceCurveEditorOpen(); };
    context.closingEntry = [document] { return document->GetClosingEntryObject(); };
    // The way from the application to the analysis pane is walked anew on each call. A null at one
    // step carries through to the end, and the result is then -1, so the caller can tell a missing
    // pane from a state the pane reports.
    context.analysisViewDataState = [] {
        CKalvixApp* app = CKalvixApp::GetApp();
        CMainFrame* frame = app != nullptr ? app->GetMainFrame() : nullptr;
        CKalvixView* main = frame != nullptr ? frame->GetKalvixView() : nullptr;
        const CAnalysisView* pane = main != nullptr ? main->GetAnalysisView() : nullptr;
        return pane != nullptr ? pane->GetLastViewDataVisible() : -1;
    };
    context.markEditModified = [document] { document->SetEditModified(1); };
    // The oven-start and zone-length lines dragged on the chart: the open
    // adjustment window follows them.
    context.ovenStartLineMoved = [document](int index, const CMilliseconds& time) {
        document->OnEditCursorMoved(index, time.GetMilliseconds());
    };
    // The option windows' ranges: a drag reaches the open window, an edit
    // in it recalculates that analysis.
    context.analysisRangeDragged = [document](int analysisType, double startMs, double endMs) {
        document->ForwardAnalysisRangeDrag(analysisType, startMs, endMs);
    };
    context.setPointRangesDragged = [document](double start, double end, double secondStart, double secondEnd) {
        document->ForwardSetPointRangeDrag(start, end, secondStart, secondEnd);
    };
    context.setPointWindowStored = [document] { return document->IsSetPointSelectionOpen(); };
    context.recalculateAnalysis = [document](int analysisType) { document->RecalculateAnalysisOfType(analysisType); };
    context.recalculateChangedRun = [document] {
        document->RecalculateAndRedraw(document->GetVekfile(), TRUE, TRUE, TRUE, document->GetCurrentIndex());
    };
    context.loadPreviewRun = [document](const CString& path) { return document->LoadPreviewRun(path); };
    // Memos and slope markers dragged on the chart, and their menus'
    // commands.
    context.moveMemo = [document](int index, BOOL runMemo, const CMilliseconds& endTime, double endValue,
                                  const CMilliseconds& textTime, double textValue) {
        document->MoveMemo(index, runMemo, endTime, endValue, textTime, textValue);
    };
    context.moveSlopeMarker = [document](int index, const CMilliseconds& firstTime, double firstValue,
                                         const CMilliseconds& secondTime, double secondValue) {
        document->MoveSlopeMarker(index, firstTime, firstValue, secondTime, secondValue);
    };
    context.markerCommand = [document](UINT command, int index) {
        if (command == ID_EDIT_MEMO)
            document->EditMemo(index);
        else if (command == ID_DELETE_MEMO)
            document->DeleteMemo(index);
        else if (command == ID_DELETE_SLOPE_MARKER)
            document->DeleteSlopeMarker(index);
    };
    context.selectedResultsSet = [document] { return document->GetSelectedResultsSet(); };
    context.predictionShownKind = [document] { return document->IsCurrentPrediction() ? document->GetPredictionMode() : -1; };
    // The target over a prediction at the prediction's speed once it has run.
    context.predictionTargetProfile = [document]() -> CToleranceCurve* {
        // The predictor is looked up only while a prediction is current, so one left from earlier
        // does not lay its target over another run.
        const CPredictor* predictor = document->IsCurrentPrediction() ? document->FindPredictor() : nullptr;
        if (predictor == nullptr)
            return nullptr;
        return predictor->GetScaledIdealProfile() != nullptr ? predictor->GetScaledIdealProfile()
                                                             : predictor->GetIdealProfile();
    };
    context.productCarriesRun = [](const CProduct* product) {
        const auto* board = dynamic_cast<const CNodedPcb*>(product);
        return board != nullptr && board->GetFitProfile() != nullptr;
    };
    context.predictedRun = [document]() -> CVekfile* {
        const CPredictor* predictor = document->IsCurrentPrediction() ? document->FindPredictor() : nullptr;
        return predictor != nullptr ? predictor->GetPredictedRun() : nullptr;
    };
    context.predictionProcessLimits = [document]() -> const CRecipePredictionProcessLimits* {
        if (!document->IsCurrentPrediction() || document->GetPredictionMode() != 3)
            return nullptr;
        const CPredictor* predictor = document->FindPredictor();
        return predictor != nullptr ? predictor->GetProcessLimits() : nullptr;
    };
    return context;
}

} // namespace sdi_doc_template

CSDIDocTemplate::CSDIDocTemplate(UINT resourceId, const QMetaObject* viewClass, ViewFactory createView, int group,
                                 int row, int column)
    : m_resourceId(resourceId), m_viewClass(viewClass), m_createView(std::move(createView)), m_group(group),
      m_row(row), m_column(column)
{
}

// Makes the view but does not remember it: the look-ups by view or view class find it only after
// it has been passed to SetView.
QWidget* CSDIDocTemplate::CreateView(CKalvixDoc* document) const
{
    if (!m_createView)
        return nullptr;
    QWidget* view = m_createView(document);
    // A null class accepts a view of any class. A view of the wrong class is deleted here because
    // the caller gets null and could not delete it.
    if (view != nullptr && m_viewClass != nullptr && !view->metaObject()->inherits(m_viewClass)) {
        delete view;
        return nullptr;
    }
    return view;
}

bool CSDIDocTemplate::HasViewOfClass(const QMetaObject* viewClass) const
{
    // The view is held in a QPointer, so one destroyed since SetView reads as null and counts as
    // absent instead of being queried through a dangling pointer.
    const QWidget* view = GetView();
    return view != nullptr && viewClass != nullptr && view->metaObject()->inherits(viewClass);
}

// Takes ownership and returns a plain pointer for use. That pointer stays valid as the list grows,
// because the vector moves its unique_ptrs and not the templates they hold. Null is never added,
// so the look-ups use the entries without testing them.
CSDIDocTemplate* CDocTemplateList::AddDocTemplate(std::unique_ptr<CSDIDocTemplate> docTemplate)
{
    if (!docTemplate)
        return nullptr;
    m_templates.push_back(std::move(docTemplate));
    return m_templates.back().get();
}

CSDIDocTemplate* CDocTemplateList::GetAt(int index) const
{
    // The range is checked on the signed index, before the cast would turn -1 into a huge size_t.
    // With two templates, 0 and 1 give a template while -1 and 2 give null. On an empty list 0
    // gives null too, which GetFirstTemplate relies on.
    return index >= 0 && index < GetCount() ? m_templates[static_cast<size_t>(index)].get() : nullptr;
}

CSDIDocTemplate* CDocTemplateList::FindTemplateOfView(const QObject* view) const
{
    // A template whose view is not made yet has a null view as well, so without this test a null
    // argument would match the first such template.
    if (view == nullptr)
        return nullptr;
    for (const auto& docTemplate : m_templates)
        if (docTemplate->GetView() == view)
            return docTemplate.get();
    return nullptr;
}

// Registration order decides when several views fit: asking for QWidget, the base of them all,
// gives the first template that has a view. A null class finds nothing, as HasViewOfClass answers
// false for it.
CSDIDocTemplate* CDocTemplateList::FindTemplateByViewClass(const QMetaObject* viewClass) const
{
    for (const auto& docTemplate : m_templates)
        if (docTemplate->HasViewOfClass(viewClass))
            return docTemplate.get();
    return nullptr;
}

// No view is made here; the factories run when CreateView is called. In an otherwise empty list
// the graph becomes the first template. The last three numbers are group, row and column, so 0, 0,
// 0 and 0, 1, 0 place the views one above the other.
void RegisterMainViewTemplates(CDocTemplateList& templates)
{
    templates.AddDocTemplate(std::make_unique<CSDIDocTemplate>(
        128, &CGraphView::staticMetaObject,
        [](CKalvixDoc* document) -> QWidget* {
            auto* view = new CGraphView;
            SGraphViewContext context = sdi_doc_template::GraphViewContext(document);
            // The mouse read-out goes to the main frame's status pane.
            context.showStatusText = [view](const std::string& text) {
                // The window is asked for at each read-out, because the view may not stand in the
                // frame yet when the callback is made. In a window of another class, or while the
                // frame is disabled, the text is dropped.
                auto* frame = qobject_cast<CMainFrame*>(view->window());
                if (frame != nullptr && frame->isEnabled())
                    frame->SetStatusPaneText(1, kalvix::ui::ToQString(std::string_view(text)));   // the program's texts are Windows-1252
            };
            // The prediction's animation: made on the view's first animation
            // hint; each sample it shows moves the view's time line.
            auto animation = std::make_shared<QPointer<CAnimationWnd>>();
            // The shared pointer gives this callback and animationVirtualProbe one common slot,
            // even when the context is copied. The QPointer in the slot turns null once the window
            // is destroyed, so the probe look-up then returns null instead of reaching a dead
            // window.
            context.createAnimationWindow = [document, view, animation](QWidget* parent) -> QWidget* {
                CPredictor* predictor = document->FindPredictor();
                if (predictor == nullptr || predictor->GetPredictedRun() == nullptr)
                    return nullptr;
                auto* window = new CAnimationWnd(predictor, predictor->GetPredictedRun());
                window->Create(parent);
                window->resize(CAnimationWnd::kDefaultWidth, parent->height());
                window->SetSampleShownHandler([view] { view->ShowAnimationTimeLine(); });
                // Its close button takes the views out of animation.
                window->SetCloseHandler([document] { document->UpdateAllViews(kHintPredictionLeft); });
                // A node clicked on the board: the views show its trace.
                window->SetNodeSelectedHandler([document] { document->UpdateAllViews(kHintSelectedNodeChanged); });
                *animation = window;
                window->StartAnimation();
                // With the developer's node-profile export the predicted run
                // is offered for saving each time the animation opens, named
                // by when it was made; the save asks where.
                window->SetOpenedHandler([document, view] {
                    const CGlobalDebugOptions* debug = document->GetDebugOptions();
                    CPredictor* shown = document->FindPredictor();
                    CVekfile* run = shown != nullptr ? shown->GetPredictedRun() : nullptr;
                    // The question stands last in the condition, so the user is asked only when
                    // the export option is on and there is a run to save. Any answer but Yes ends
                    // here.
                    if (debug == nullptr || !debug->GetExportNodeProfiles() || run == nullptr
                        || AfxMessageBox(sdi_doc_template::kSavePredictedRunQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES)
                        return;
                    const std::time_t now = std::time(nullptr);
                    std::tm local{};
                    localtime_r(&now, &local);
                    char name[64];
                    // Hyphens part the hours from the minutes because Windows does not allow a
                    // colon in file names. The text takes 21 characters (5 for the prefix with its
                    // space, 10 for the date, 1 for a space, 5 for the time), which fits the 64 of
                    // the buffer.
                    std::strftime(name, sizeof name, "Pred %Y-%m-%d %H-%M", &local);
                    run->SetFilename(CString(name));
                    SaveVekfileVerified(run, 0, 0, 12, view->window(), 1);
                });
                return window;
            };
            context.animationVirtualProbe = [animation](int& probeIndex, CMilliseconds& time) -> CVekfile* {
                const CAnimationWnd* window = animation->data();
                if (window == nullptr)
                    return nullptr;
                time = window->GetCurrentTime();
                return window->GetVirtualProbe(probeIndex);
            };
            // The context goes in before Create, so that the view already has its callbacks while
            // it is being set up. It is moved from here and must not be read afterwards.
            view->SetContext(std::move(context));
            view->Create("Graph");
            return view;
        },
        0, 0, 0));
    templates.AddDocTemplate(std::make_unique<CSDIDocTemplate>(
        129, &CKalvixView::staticMetaObject, [](CKalvixDoc* document) -> QWidget* { return new CKalvixView(document); },
        0, 1, 0));
}
