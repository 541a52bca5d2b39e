#include "kalvix/app/ui/tests/app_ui_fixture.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/analysis_page_requests.h"
#include "kalvix/analysisui/ui/analysis_property_page_solar_uniformity.h"
#include "kalvix/analysisui/ui/area_under_curve_analysis_options_dlg.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/kalvix_view.h"
#include "kalvix/app/ui/product_picture_choice.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/documents/model_storage.h"
#include "kalvix/model/parameters/area_under_curve_analysis_parameters.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/product/idf_board_import.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/setup/ui/process_file_password_dlg.h"
#include "platform/afx/geometry.h"
#include "platform/ui/modal_loop.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>

#include <gtest/gtest.h>

#include <set>

namespace kalvix_view_page_services_test {

namespace {

using namespace app_ui_fixture;
using kalvix::ui::CScopedModalLoopHandler;

// The main frame, recording how the document switches its run tabs.
class TabFrame : public FakeFrame
{
public:
    std::vector<BOOL> enables;
    void EnableRunTabs(BOOL enable) override { enables.push_back(enable); }
};

// A document with one current run (with a product) and its main view.
class PageServicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_assistantBoxes = GetAssistantMessageBoxes();
        SetAssistantMessageBoxes(0);
        options.SetGridFontFlag(1);
        options.SetGridFontHeight(11);
        document.SetFrame(&frame);
        document.SetOptions(&options);
        document.AddView(&views);
    }
    void TearDown() override
    {
        document.RemoveView(&views);
        document.SetFrame(nullptr);
        SetAssistantMessageBoxes(m_assistantBoxes);
    }

    // A run with a process file whose product has the probes; the run
    // becomes the current entry.
    CVekfile* AddRun(CProduct* product = nullptr, int ovenType = 0)
    {
        std::unique_ptr<CVekfile> run = MakeRun(3, 20);
        auto* file = new CProcessFile;
        auto* oven = new COven;
        oven->SetOvenTypeCode(ovenType);
        file->SetOven(oven, TRUE);
        file->SetProduct(product != nullptr ? product : new CProduct);
        run->SetProcessFile(file);
        CVekfile* added = run.get();
        document.AppendEntry("run.vek", run.release());
        frame.AddRunTab("run", "", TRUE, FALSE, -1);
        EXPECT_TRUE(document.SetCurrentEntry(document.GetEntryCount() - 1));
        views.Clear();
        frame.enables.clear();
        return added;
    }
    static void AddAnalysis(CVekfile* run, const CAnalysis& analysis)
    {
        CResultsSet set;
        set.SetCategory(0);
        set.AddAnalysis(&analysis);
        run->AddResultsSet(set);
    }
    // A tool window once closed: the document holds it no more, no tool is
    // open, the run tabs were turned off and on again, and the window is
    // deleted.
    template <class TWindow>
    void ExpectToolWindowClosed(const QObject* held, const QPointer<TWindow>& window)
    {
        EXPECT_EQ(held, nullptr);
        EXPECT_FALSE(document.IsAnyAnalysisToolOpen());
        EXPECT_EQ(frame.enables, (std::vector<BOOL>{FALSE, TRUE}));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
    }

    int m_assistantBoxes = 0;
    std::vector<std::string> messages;
    kalvix::ui::CScopedMessageBoxHandler boxes{[this](const kalvix::ui::SMessageBoxRequest& request) {
        messages.push_back(request.text);
        return IDOK;
    }};
    CGlobalOptions options;
    TabFrame frame;
    CKalvixDoc document;
    RecordingView views;
    CKalvixView view{&document};
};

// --- the process-file password --------------------------------------------

// What a page's password request ends in: the dialog that ran (0 none, 1
// the password prompt, 2 the new-password dialog) and with which kind.
struct SPasswordOutcome
{
    int returned = -1;
    int dialog = 0;
    int dialogKind = -1;
    int dialogHasPassword = -1;
    int result = -1;
    BOOL verified = FALSE;
    CString password;
};

// Runs the request through the view's callback; the dialog gets the entry
// (both fields for a new password) and OK, or Cancel when entry is null.
SPasswordOutcome RequestPassword(CKalvixView& view, int mode, BOOL verified, const CString& password, int kind,
                                 const char* entry)
{
    SPasswordOutcome outcome;
    outcome.verified = verified;
    outcome.password = password;
    int modeValue = mode;
    int kindValue = kind;
    SProcessFilePasswordRequest request{&modeValue, &outcome.verified, &outcome.password, &kindValue, &outcome.result};
    CScopedModalLoopHandler loop([&](QDialog& dialog) {
        if (auto* prompt = dynamic_cast<CProcessFilePasswordDlg*>(&dialog)) {
            outcome.dialog = 1;
            outcome.dialogKind = prompt->GetPromptKind();
            if (entry != nullptr) {
                prompt->GetDlgItemAs<QLineEdit>(CProcessFilePasswordDlg::IDC_PASSWORD)->setText(entry);
                prompt->OnOK();
            }
            if (prompt->GetEndCode() == 0)
                prompt->OnCancel();
            return prompt->GetEndCode();
        }
        auto& setter = dynamic_cast<CProcessFileSetNewPasswordDlg&>(dialog);
        outcome.dialog = 2;
        outcome.dialogKind = setter.GetPromptKind();
        if (entry != nullptr) {
            setter.GetDlgItemAs<QLineEdit>(CProcessFileSetNewPasswordDlg::IDC_NEW_PASSWORD)->setText(entry);
            setter.GetDlgItemAs<QLineEdit>(CProcessFileSetNewPasswordDlg::IDC_CONFIRMATION)->setText(entry);
            setter.OnOK();
        }
        if (setter.GetEndCode() == 0)
            setter.OnCancel();
        return setter.GetEndCode();
    });
    auto callback = [&](int code, SProcessFilePasswordRequest* request) {
        return view.OnProcessFilePassword(code, request);
    };
    outcome.returned = callback(kProcessFilePasswordCode, &request);
    return outcome;
}

// Mode 1 on a set not yet unlocked asks for the password; every other mode,
// or an unlocked set, takes a new one (kind 7 shown as kind 8).
TEST_F(PageServicesTest, PasswordRequestRunsTheDialogOfTheModeAndKind)
{
    struct Case
    {
        const char* name;
        int mode;
        BOOL verified;
        int kind;
        const char* entry;   // null: the user cancels
        int dialog;
        int dialogKind;
        int result;
        BOOL verifiedAfter;
    };
    const Case cases[] = {
        {"locked, right password", 1, FALSE, 3, "pw", 1, 3, 1, TRUE},
        {"locked, kind 7", 1, FALSE, 7, "pw", 1, 7, 1, TRUE},
        {"locked, wrong password", 1, FALSE, 0, "PW", 1, 0, -1, FALSE},
        {"locked, cancelled", 1, FALSE, 5, nullptr, 1, 5, -1, FALSE},
        {"unlocked, new password", 1, TRUE, 2, "new", 2, 2, IDOK, FALSE},
        {"unlocked, cancelled", 1, TRUE, 2, nullptr, 2, 2, IDCANCEL, TRUE},
        {"no password, kind 0", 0, FALSE, 0, "new", 2, 0, IDOK, FALSE},
        {"no password, kind 6", 0, FALSE, 6, "new", 2, 6, IDOK, FALSE},
        {"no password, kind 7", 0, FALSE, 7, "new", 2, 8, IDOK, FALSE},
        {"mode 2", 2, FALSE, 4, "new", 2, 4, IDOK, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SPasswordOutcome outcome = RequestPassword(view, c.mode, c.verified, "pw", c.kind, c.entry);
        EXPECT_EQ(outcome.returned, 1);
        EXPECT_EQ(outcome.dialog, c.dialog);
        EXPECT_EQ(outcome.dialogKind, c.dialogKind);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.verified, c.verifiedAfter);
        if (c.dialog == 2 && c.result == IDOK) {
            // The new password is kept in its stored form only.
            EXPECT_TRUE(CDocumentPassword::IsHash(outcome.password));
            EXPECT_TRUE(CDocumentPassword::Check("new", outcome.password));
        } else {
            EXPECT_EQ(outcome.password, CString("pw"));
        }
    }
}

// A password set through the request locks the set; the next request asks
// for it and the typed password opens it.
TEST_F(PageServicesTest, APasswordSetThroughTheRequestOpensTheSetAgain)
{
    const SPasswordOutcome set = RequestPassword(view, 0, FALSE, "", 7, "Tr3e");
    ASSERT_EQ(set.result, IDOK);
    const SPasswordOutcome wrong = RequestPassword(view, 1, set.verified, set.password, 7, "tr3e");
    EXPECT_EQ(wrong.dialog, 1);
    EXPECT_FALSE(wrong.verified);
    const SPasswordOutcome right = RequestPassword(view, 1, set.verified, set.password, 7, "Tr3e");
    EXPECT_EQ(right.result, 1);
    EXPECT_TRUE(right.verified);
    // Two empty entries remove it.
    const SPasswordOutcome removed = RequestPassword(view, 1, TRUE, set.password, 7, "");
    EXPECT_EQ(removed.result, IDOK);
    EXPECT_TRUE(removed.password.IsEmpty());
}

// A request with a pointer missing, a kind outside 0 to 7 or another code
// gives 0 and shows nothing.
TEST_F(PageServicesTest, AnIncompletePasswordRequestIsRefused)
{
    int mode = 0, kind = 0, result = -1;
    BOOL verified = FALSE;
    CString password;
    bool shown = false;
    CScopedModalLoopHandler loop([&](QDialog& dialog) {
        shown = true;
        dynamic_cast<CDialog&>(dialog).OnCancel();
        return IDCANCEL;
    });
    auto callback = [&](int code, SProcessFilePasswordRequest* request) {
        return view.OnProcessFilePassword(code, request);
    };
    const SProcessFilePasswordRequest full{&mode, &verified, &password, &kind, &result};
    for (int missing = 0; missing < 5; ++missing) {
        SProcessFilePasswordRequest request = full;
        switch (missing) {
        case 0: request.mode = nullptr; break;
        case 1: request.verified = nullptr; break;
        case 2: request.password = nullptr; break;
        case 3: request.promptKind = nullptr; break;
        default: request.result = nullptr; break;
        }
        EXPECT_EQ(callback(kProcessFilePasswordCode, &request), 0) << missing;
    }
    SProcessFilePasswordRequest request = full;
    EXPECT_EQ(callback(kProcessFilePasswordCode, static_cast<SProcessFilePasswordRequest*>(nullptr)), 0);
    for (const int outside : {-1, 8}) {
        kind = outside;
        EXPECT_EQ(callback(kProcessFilePasswordCode, &request), 0) << outside;
    }
    kind = 0;
    EXPECT_EQ(callback(kProcessFilePasswordCode + 1, &request), 0);
    EXPECT_FALSE(shown);
    EXPECT_EQ(result, -1);
}

// --- product pictures for printing -----------------------------------------

// placed: the last probe sits away from the origin (the product has probe
// positions).
CProduct* MakeProduct(int probes, int pictureType, int placed, int layoutKind)
{
    auto* product = new CProduct;
    product->SetProbeCount(probes, 1);
    product->SetPictureType(pictureType);
    product->m_nLayoutKind = layoutKind;
    if (placed)
        product->GetProbeMapEntry(probes - 1)->SetZ(CMillimeters(5.0, kLengthMillimeters));
    return product;
}

CNodedPcb* MakeBoard(int probes, int nodeModel)
{
    auto* board = new CNodedPcb;
    board->SetProbeCount(probes, 1);
    board->SetNodeModelEnabled(nodeModel);
    return board;
}

// A board with its IDF model and nodes, which the board window draws.
CNodedPcb* MakeImportedBoard(int probes)
{
    CNodedPcb* board = MakeBoard(probes, 1);
    EXPECT_EQ(ImportIdfIntoNodedPcb(board, KALVIX_SOURCE_DIR "/kalvix/prediction/tests/data/idf/sample_board.emn", 4.0,
                                    0, 0, 0.0, 0),
              1);
    return board;
}

TEST(ProductPictureChoice, RendererAndProbeCountFollowTheKindAndTheProduct)
{
    using R = EProductPictureRenderer;
    struct Case
    {
        const char* name;
        int kind;
        std::unique_ptr<CProduct> product;
        int ovenType;
        R renderer;
        int probes;
        bool furnaceFoodKiln, solar6, kiln;
    };
    Case cases[] = {
        {"board with node grid", kProductReflow, std::unique_ptr<CProduct>(MakeBoard(4, 1)), 0, R::BoardWindow, 4,
         false, false, false},
        {"board without node grid", kProductReflow, std::unique_ptr<CProduct>(MakeBoard(4, 0)), 0,
         R::ProductPicture, 4, false, false, false},
        {"food, placed, type 0", kProductFood, std::unique_ptr<CProduct>(MakeProduct(5, 0, 1, 3)), 0,
         R::ProbeWindow3D, 5, true, false, false},
        {"food, placed, type 3", kProductFood, std::unique_ptr<CProduct>(MakeProduct(5, 3, 1, 3)), 0,
         R::ProductPicture, 5, true, false, false},
        {"food, probes at the origin", kProductFood, std::unique_ptr<CProduct>(MakeProduct(5, 0, 0, 3)), 0, R::ProductPicture, 5,
         true, false, false},
        {"kiln, placed, type 4", kProductKiln, std::unique_ptr<CProduct>(MakeProduct(5, 4, 1, 3)), 0,
         R::ProbeWindow3D, 5, true, false, true},
        {"kiln, placed, type 0", kProductKiln, std::unique_ptr<CProduct>(MakeProduct(5, 0, 1, 3)), 0,
         R::ProductPicture, 5, true, false, true},
        {"furnace, placed, type 4", kProductFurnace, std::unique_ptr<CProduct>(MakeProduct(5, 4, 1, 3)), 0,
         R::ProductPicture, 5, true, false, false},
        {"reflow, layout 1", kProductReflow, std::unique_ptr<CProduct>(MakeProduct(5, 0, 0, 1)), 0,
         R::ProductPicture, 3, false, false, false},
        {"reflow, layout 1, two probes", kProductReflow, std::unique_ptr<CProduct>(MakeProduct(2, 0, 0, 1)), 0,
         R::ProductPicture, 2, false, false, false},
        {"reflow, layout 3", kProductReflow, std::unique_ptr<CProduct>(MakeProduct(5, 0, 0, 3)), 0,
         R::ProductPicture, 5, false, false, false},
        {"oven, layout 1", kProductOven, std::unique_ptr<CProduct>(MakeProduct(5, 0, 0, 1)), 0, R::ProductPicture,
         5, false, false, false},
        {"solar, oven type 6", kProductSolar, std::unique_ptr<CProduct>(MakeProduct(5, 0, 0, 3)), 6,
         R::ProductPicture, 5, false, true, false},
        {"solar, oven type 7", kProductSolar, std::unique_ptr<CProduct>(MakeProduct(5, 0, 0, 3)), 7,
         R::ProductPicture, 5, false, false, false},
        {"oven kind, oven type 6", kProductOven, std::unique_ptr<CProduct>(MakeProduct(5, 0, 0, 3)), 6,
         R::ProductPicture, 5, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SProductPictureChoice choice = ChooseProductPicture(c.kind, *c.product, c.ovenType);
        EXPECT_EQ(choice.renderer, c.renderer);
        EXPECT_EQ(choice.probeCount, c.probes);
        EXPECT_EQ(choice.furnaceFoodKiln, c.furnaceFoodKiln);
        EXPECT_EQ(choice.solarOvenType6, c.solar6);
        EXPECT_EQ(choice.kiln, c.kiln);
    }
}

// The colours a picture holds, to tell a drawn picture from a blank one.
int CountColours(const QImage& image)
{
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

// Every renderer hands back a drawn picture of exactly the target size.
TEST_F(PageServicesTest, ProductPictureComesAtTheTargetSize)
{
    struct Case
    {
        const char* name;
        int kind;
        CProduct* product;
        bool probeMarkers;   // the 3-D window's markers in their colour
    };
    const Case cases[] = {
        {"product picture", kProductOven, MakeProduct(3, 0, 0, 3), false},
        {"board window", kProductReflow, MakeImportedBoard(3), false},
        {"3-D probe window", kProductFood, MakeProduct(3, 0, 1, 3), true},
    };
    auto callback = [&](int code, SProductPictureRequest* request) {
        return view.OnRenderProductPicture(code, request);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document.SetProductFamily(c.kind);
        for (int i = 0; i < c.product->GetProbeMapEntryCount(); ++i) {
            CProbeMapEntry* entry = c.product->GetProbeMapEntry(i);
            entry->SetX(CMillimeters(20.0 + 25.0 * i, kLengthMillimeters));
            entry->SetY(CMillimeters(30.0, kLengthMillimeters));
            entry->SetZ(CMillimeters(10.0 * i, kLengthMillimeters));
        }
        CVekfile* run = AddRun(c.product);
        const CRect target(10, 20, 310, 220);
        QPixmap picture;
        SProductPictureRequest request{&target, run, &picture};
        EXPECT_EQ(callback(kProductPictureCode, &request), 0);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.width(), 300);
        EXPECT_EQ(picture.height(), 200);
        EXPECT_GE(CountColours(picture.toImage()), 2);
        if (c.probeMarkers) {
            // The run's product with its probes on paper: the markers' tops
            // in the printed probes' red on white.
            const QImage image = picture.toImage();
            int red = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    red += (image.pixel(x, y) & 0xFFFFFF) == 0xD32F2F ? 1 : 0;
            EXPECT_GT(red, 10);
            EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
        }
        // The print windows are gone with the call.
        EXPECT_EQ(kalvix::ui::FindControl(&view, 1590), nullptr);
    }
}

// Without a product, a run or a result the request draws nothing.
TEST_F(PageServicesTest, ProductPictureNeedsARunWithAProduct)
{
    auto callback = [&](int code, SProductPictureRequest* request) {
        return view.OnRenderProductPicture(code, request);
    };
    std::unique_ptr<CVekfile> bare = MakeRun(2, 10);
    const CRect target(0, 0, 100, 80);
    QPixmap picture(5, 5);
    SProductPictureRequest request{&target, bare.get(), &picture};
    EXPECT_EQ(callback(kProductPictureCode, &request), 0);
    EXPECT_EQ(picture.width(), 5);
    request.run = nullptr;
    EXPECT_EQ(callback(kProductPictureCode, &request), 0);
    EXPECT_EQ(picture.width(), 5);
    EXPECT_EQ(callback(kProductPictureCode + 1, &request), 0);
}

// --- the analysis tool windows ---------------------------------------------

// The area-under-curve options: one window per document, under the main
// window, with the options' grid font; the run tabs are off while it is
// open and on again after it closed.
TEST_F(PageServicesTest, AreaOptionsWindowOpensOnceAndClosesAgain)
{
    document.OpenAreaOptionsWindow();   // no run
    EXPECT_EQ(document.GetAreaOptionsWindow(), nullptr);
    CVekfile* run = AddRun();
    document.OpenAreaOptionsWindow();   // no area analysis
    EXPECT_EQ(document.GetAreaOptionsWindow(), nullptr);
    EXPECT_FALSE(document.IsAnyAnalysisToolOpen());
    EXPECT_TRUE(frame.enables.empty());

    AddAnalysis(run, CAreaUnderCurveAnalysis());
    document.OpenAreaOptionsWindow();
    QPointer<CAreaUnderCurveAnalysisOptionsDlg> window = document.GetAreaOptionsWindow();
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(window->GetRun(), run);
    EXPECT_EQ(window->GetAnalysis(), run->FindAnalysis(12, 0, 0));
    EXPECT_EQ(window->GetTemplateId(), 24108u);
    EXPECT_EQ(window->parentWidget(), &frame.window);
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(window->GetUseGridFont(), 1);
    EXPECT_EQ(window->GetGridFontHeight(), 11);
    EXPECT_TRUE(document.IsAnyAnalysisToolOpen());
    EXPECT_EQ(frame.enables, std::vector<BOOL>{FALSE});

    document.OpenAreaOptionsWindow();
    EXPECT_EQ(document.GetAreaOptionsWindow(), window.data());
    EXPECT_EQ(frame.enables.size(), 1u);

    document.CloseAreaOptionsWindow();
    ExpectToolWindowClosed(document.GetAreaOptionsWindow(), window);
}

// The range dragged on the graph reaches the open area-under-curve
// options: its edits and the recipe's time window.
TEST_F(PageServicesTest, TheGraphsDraggedRangeReachesTheOpenAreaOptions)
{
    CVekfile* run = AddRun();
    auto* recipe = new CReflowRecipe;
    auto* area = new CAreaUnderCurveAnalysisParameters;
    recipe->AddAnalysisParameters(area);
    run->GetProcessFile()->SetRecipe(recipe, 0);
    AddAnalysis(run, CAreaUnderCurveAnalysis());
    document.SetAreaOptionsTimeWindow(1000.0, 2000.0);   // nothing open: nothing happens
    EXPECT_EQ(area->StartTime.GetMilliseconds(), 0);
    document.OpenAreaOptionsWindow();
    ASSERT_NE(document.GetAreaOptionsWindow(), nullptr);
    // The edits show the times through a formatter.
    CUnitsFormatter units;
    document.GetAreaOptionsWindow()->SetUnitsFormatter(&units);
    document.SetAreaOptionsTimeWindow(3000.0, 9000.0);
    EXPECT_EQ(area->StartTime.GetMilliseconds(), 3000);
    EXPECT_EQ(area->EndTime.GetMilliseconds(), 9000);
    document.CloseAreaOptionsWindow();
}

// The user's close of a tool window reaches the document, which lets the
// window go and turns the tabs on again.
TEST_F(PageServicesTest, ClosingAToolWindowItselfClosesItInTheDocument)
{
    CVekfile* run = AddRun();
    AddAnalysis(run, CSolarAnalysis());
    document.OpenSolarUniformityWindow();
    QPointer<CAnalysisPropertyPageSolarUniformity> window = document.GetSolarUniformityWindow();
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(window->GetTemplateId(), 24138u);
    EXPECT_EQ(window->GetAnalysis(), run->FindAnalysis(CSolarAnalysis::kType, 0, 0));
    EXPECT_TRUE(document.IsAnyAnalysisToolOpen());
    EXPECT_EQ(document.GetAreaOptionsWindow(), nullptr);

    window->OnCancel();
    ExpectToolWindowClosed(document.GetSolarUniformityWindow(), window);
}

// A run the program closes itself (a download given up, a live logger that
// sent nothing) takes the tool window open on it along, the tabs on again;
// another run closed leaves the window on its own run, still usable.
TEST_F(PageServicesTest, ARunClosedUnderAToolWindowTakesTheWindowAlong)
{
    struct Case
    {
        const char* name;
        bool solar;
        bool closeItsRun;
    };
    const Case cases[] = {{"area options, its run", false, true},
                          {"area options, another run", false, false},
                          {"solar uniformity, its run", true, true},
                          {"solar uniformity, another run", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVekfile* other = AddRun();
        CVekfile* run = AddRun();
        if (c.solar)
            AddAnalysis(run, CSolarAnalysis());
        else
            AddAnalysis(run, CAreaUnderCurveAnalysis());
        QPointer<CAnalysisToolWindow> window;
        if (c.solar) {
            document.OpenSolarUniformityWindow();
            window = document.GetSolarUniformityWindow();
        } else {
            document.OpenAreaOptionsWindow();
            window = document.GetAreaOptionsWindow();
        }
        ASSERT_FALSE(window.isNull());
        document.CloseDownloadEntry(c.closeItsRun ? run : other);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (c.closeItsRun) {
            EXPECT_TRUE(window.isNull()) << "the window outlived its run";
            EXPECT_FALSE(document.IsAnyAnalysisToolOpen());
            EXPECT_EQ(frame.enables, (std::vector<BOOL>{FALSE, TRUE}));
            EXPECT_EQ(document.GetVekfile(), other);
        } else {
            ASSERT_FALSE(window.isNull());
            EXPECT_EQ(window->GetRun(), run);
            EXPECT_TRUE(document.IsAnyAnalysisToolOpen());
            EXPECT_EQ(document.GetVekfile(), run);
            if (c.solar)
                document.CloseSolarUniformityWindow();
            else
                document.CloseAreaOptionsWindow();
        }
        while (document.GetEntryCount() > 0) {
            document.UpdateEntryTitle(FALSE, 0);
            document.CloseEntry(0, TRUE, FALSE);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Closing in a live session leaves the run tabs off unless the options
// allow other files beside the live runs.
TEST_F(PageServicesTest, ToolWindowsLeaveTheTabsOffInALiveSession)
{
    struct Case
    {
        bool live;
        int allowMultiple;
        BOOL enabledAfter;
    };
    const Case cases[] = {{false, 0, TRUE}, {true, 0, FALSE}, {true, 1, TRUE}};
    CVekfile* run = AddRun();
    AddAnalysis(run, CAreaUnderCurveAnalysis());
    AddAnalysis(run, CSolarAnalysis());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.live * 10 + c.allowMultiple);
        options.SetAllowMultipleFilesInRealTime(c.allowMultiple);
        document.SetRealTimeSession(c.live);
        frame.enables.clear();
        document.OpenAreaOptionsWindow();
        document.OpenSolarUniformityWindow();
        document.CloseAreaOptionsWindow();
        document.CloseSolarUniformityWindow();
        EXPECT_EQ(frame.enables, (std::vector<BOOL>{FALSE, FALSE, c.enabledAfter, c.enabledAfter}));
    }
    document.SetRealTimeSession(false);
}

// Without a main window nothing opens.
TEST_F(PageServicesTest, ToolWindowsNeedAMainWindow)
{
    CVekfile* run = AddRun();
    AddAnalysis(run, CAreaUnderCurveAnalysis());
    AddAnalysis(run, CSolarAnalysis());
    class WindowlessFrame : public TabFrame
    {
    public:
        QWidget* GetWindow() override { return nullptr; }
    } windowless;
    windowless.tabs = frame.tabs;
    document.SetFrame(&windowless);
    document.OpenAreaOptionsWindow();
    document.OpenSolarUniformityWindow();
    EXPECT_EQ(document.GetAreaOptionsWindow(), nullptr);
    EXPECT_EQ(document.GetSolarUniformityWindow(), nullptr);
    EXPECT_FALSE(document.IsAnyAnalysisToolOpen());
    document.SetFrame(&frame);
}

// The reflow baseline-survey wizard: OK marks the run changed, recalculates
// it and redraws (hint 9); Cancel, another kind or no wizard change nothing.
TEST_F(PageServicesTest, BaselineSurveyWizardAppliesOnlyOnOk)
{
    struct Case
    {
        const char* name;
        int kind;
        bool hook;
        int answer;
        bool asked;
        bool applied;
    };
    const Case cases[] = {
        {"reflow, OK", kProductReflow, true, IDOK, true, true},
        {"reflow, cancel", kProductReflow, true, IDCANCEL, true, false},
        {"oven", kProductOven, true, IDOK, false, false},
        {"no wizard", kProductReflow, false, IDOK, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document.SetProductFamily(c.kind);
        CVekfile* run = AddRun();
        document.UpdateEntryTitle(FALSE, -1);
        views.Clear();
        QWidget* askedWindow = nullptr;
        CVekfile* askedRun = nullptr;
        if (c.hook)
            document.SetReflowBaselineSurveyWizard([&](QWidget* main, CVekfile* wizardRun) {
                askedWindow = main;
                askedRun = wizardRun;
                return c.answer;
            });
        else
            document.SetReflowBaselineSurveyWizard(nullptr);
        const int recalculations = document.GetRecalculationCount();
        document.RunReflowBaselineSurveyWizard();
        EXPECT_EQ(askedRun != nullptr, c.asked);
        if (c.asked) {
            EXPECT_EQ(askedWindow, &frame.window);
            EXPECT_EQ(askedRun, run);
        }
        EXPECT_EQ(document.IsEntryModified(document.GetCurrentIndex()), c.applied);
        EXPECT_EQ(document.GetRecalculationCount(), recalculations + (c.applied ? 1 : 0));
        EXPECT_EQ(views.Count(9), c.applied ? 1 : 0);
    }
    // Without a run the wizard is not asked.
    document.SetProductFamily(kProductReflow);
    CKalvixDoc empty;
    empty.SetFrame(&frame);
    empty.SetProductFamily(kProductReflow);
    bool asked = false;
    empty.SetReflowBaselineSurveyWizard([&](QWidget*, CVekfile*) {
        asked = true;
        return IDOK;
    });
    empty.RunReflowBaselineSurveyWizard();
    EXPECT_FALSE(asked);
    empty.SetFrame(nullptr);
}

}  // namespace

}  // namespace kalvix_view_page_services_test
