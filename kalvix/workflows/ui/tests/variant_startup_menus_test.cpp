// The variant start-up menus: their codes, the set-up choice, closing, and
// where the SPC button stands.
#include "kalvix/workflows/ui/variant_startup_menus.h"

#include "kalvix/controls/ui/hover_control.h"
#include "kalvix/dialogs/ui/selection/select_oven_product_recipe_dlg.h"
#include "kalvix/testing/scoped_program_version.h"
#include "kalvix/workflows/ui/operator_run_services.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>

#include <memory>

namespace variant_startup_menus_test {
namespace {

using kalvix::ui::CScopedModalLoopHandler;

// Installs itself as the process-wide operator run services when constructed and puts the earlier
// ones back when destroyed. It must therefore outlive the menus' use of it, and nested instances
// must end in reverse order, which scoping on the stack ensures.
class CMenuCustomisation : public IOperatorRunServices
{
public:
    // The initialiser list reads the current services before the body replaces them; the other way
    // round, the object would save and later restore itself.
    CMenuCustomisation() : m_previous(GetOperatorRunServices()) { SetOperatorRunServices(this); }
    ~CMenuCustomisation() override { SetOperatorRunServices(m_previous); }
    int PrepareOperatorRun(CVekfile*, const CString&, const CProcessFile*) override { return 1; }
    int PrintOperatorRun(CVekfile*, const CString&, QWidget*) override { return 1; }
    bool IsFeatureShown(int) const override { return true; }
    // Only type 11 depends on the flag: with bakeChart false, type 11 gives false while type 10
    // still gives true.
    bool IsAnalysisShown(int, int, int type) const override { return type != 11 || bakeChart; }
    CString GetProductDisplayName() const override { return productName; }
    bool bakeChart = true;
    CString productName;

private:
    // Not owned, only handed back in the destructor.
    IOperatorRunServices* m_previous;
};

// 0 gives the kiln menu, 1 the multi menu and any other number the oven menu, so loops over 0 to 2
// cover all three. The caller owns the result.
std::unique_ptr<CKelvoStartupMenu> MakeMenu(int variant)
{
    if (variant == 0)
        return std::make_unique<CKilnKelvoStartupDlg>();
    if (variant == 1)
        return std::make_unique<CMultiKelvoStartupDlg>();
    return std::make_unique<COvenKelvoStartupDlg>();
}

TEST(VariantStartupMenus, ButtonsEndWithTheirCodesAndClosingGivesCancel)
{
    kalvix::ui::test::App();
    CMenuCustomisation customisation;
    for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(variant);
        std::unique_ptr<CKelvoStartupMenu> closed = MakeMenu(variant);
        // Answers in place of a user, so DoModal returns without anyone at the screen. The cast
        // relies on every dialog run here being a CDialog.
        CScopedModalLoopHandler loop([](QDialog& dialog) {
            static_cast<CDialog&>(dialog).OnCancel();
            return IDCANCEL;
        });
        EXPECT_EQ(closed->DoModal(), IDCANCEL);

        // A fresh menu, since the first has already been ended by its cancel.
        std::unique_ptr<CKelvoStartupMenu> menu = MakeMenu(variant);
        menu->SetCheckFlag(1);
        menu->EnsureInitialised();
        EXPECT_EQ(menu->IsDlgButtonChecked(CKelvoStartupMenu::IDC_CHECK), 1u);
        ASSERT_NE(menu->GetButton(CKelvoStartupMenu::IDC_PROFILE), nullptr);
        menu->GetButton(CKelvoStartupMenu::IDC_PROFILE)->OnHoverClick();
        // Lets events posted by the click be handled before the end code is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(menu->GetEndCode(), 1920);
    }
}

// Each menu names the product and its version, with the legal notice, as
// the program registered them.
TEST(VariantStartupMenus, TheVersionLineNamesTheProductAndItsVersion)
{
    kalvix::ui::test::App();
    // A named object, because a temporary would be gone before the loop starts.
    const kalvix::testing::CScopedProgramVersion registered;
    for (const auto& c : kalvix::testing::CScopedProgramVersion::kCases) {
        CMenuCustomisation customisation;
        customisation.productName = c.product;
        for (int variant = 0; variant < 3; ++variant) {
            SCOPED_TRACE(variant);
            std::unique_ptr<CKelvoStartupMenu> menu = MakeMenu(variant);
            menu->EnsureInitialised();
            const auto* version = menu->GetDlgItemAs<QLabel>(CKelvoStartupMenu::IDC_VERSION);
            ASSERT_NE(version, nullptr);
            EXPECT_EQ(version->text().toStdString(), c.line);
            // The whole line has room on the menu, clear of its buttons.
            EXPECT_GE(version->width(), version->fontMetrics().horizontalAdvance(version->text()));
            // The casts give the braced list a single element type, which the range-for needs to
            // deduce it.
            for (const int id : {int(IDOK), int(CKelvoStartupMenu::IDC_HELP_COMMAND), int(CKelvoStartupMenu::IDC_CHECK)}) {
                const QWidget* other = menu->GetDlgItem(id);
                ASSERT_NE(other, nullptr) << id;
                EXPECT_FALSE(version->geometry().intersects(other->geometry())) << id;
            }
            EXPECT_LE(version->geometry().bottom(), menu->height());
        }
    }
}

TEST(VariantStartupMenus, TheSetUpButtonAsksWhichKindAndStaysOpenWhenCancelled)
{
    kalvix::ui::test::App();
    CMenuCustomisation customisation;
    // Each pair is the reply given to the inner dialog and the end code expected from the menu.
    // Cancelling leaves 0, so the menu has not ended; 1980 and 1983 pass straight through as its
    // code.
    for (const auto& [answer, end] : {std::pair<int, int>{IDCANCEL, 0}, {1980, 1980}, {1983, 1983}}) {
        SCOPED_TRACE(answer);
        COvenKelvoStartupDlg menu;
        menu.EnsureInitialised();
        int asked = 0;
        // A plain copy, because before C++20 a lambda may not capture a structured binding.
        const int reply = answer;
        CScopedModalLoopHandler loop([&asked, reply](QDialog& dialog) {
            // Counts only the recipe choice; another dialog would get the same reply but leave the
            // count at 0 and fail the check below.
            if (qobject_cast<CSelectOvenProductRecipeDlg*>(&dialog) != nullptr)
                ++asked;
            return reply;
        });
        menu.OnButton(CKelvoStartupMenu::IDC_SETUP);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(menu.GetEndCode(), end);
    }
}

TEST(VariantStartupMenus, TheSpcButtonTakesTheBakeChartButtonsPlaceWhenThatIsHidden)
{
    kalvix::ui::test::App();
    CMenuCustomisation customisation;
    customisation.bakeChart = false;
    COvenKelvoStartupDlg hidden;
    // Taken before initialisation, as the base that both the hidden and the shown layout are
    // measured against.
    const int height = hidden.height();
    hidden.EnsureInitialised();
    EXPECT_EQ(hidden.IsBakeChartShown(), 0);
    EXPECT_TRUE(hidden.GetButton(CKelvoStartupMenu::IDC_BAKE_CHART)->isHidden());
    // A hidden widget keeps its geometry, so the bake chart button still marks the place SPC
    // should take.
    EXPECT_EQ(hidden.GetButton(CKelvoStartupMenu::IDC_SPC)->geometry(),
              hidden.GetButton(CKelvoStartupMenu::IDC_BAKE_CHART)->geometry());
    EXPECT_EQ(hidden.height(), height) << "the menu keeps its height";

    customisation.bakeChart = true;
    COvenKelvoStartupDlg shown;
    shown.EnsureInitialised();
    const QRect tolerance = shown.GetButton(CKelvoStartupMenu::IDC_TOLERANCE)->geometry();
    const QRect setup = shown.GetButton(CKelvoStartupMenu::IDC_SETUP)->geometry();
    // The distance from one button row to the next. With set-up at top 100 and tolerance at 130
    // the pitch is 30, so SPC is expected at 160 and the menu 30 taller than its base height.
    const int pitch = tolerance.top() - setup.top();
    EXPECT_FALSE(shown.GetButton(CKelvoStartupMenu::IDC_BAKE_CHART)->isHidden());
    EXPECT_EQ(shown.GetButton(CKelvoStartupMenu::IDC_SPC)->geometry(), tolerance.translated(0, pitch));
    EXPECT_EQ(shown.height(), height + pitch);

    // The multi-logger menu puts it where its hidden spare button was.
    CMultiKelvoStartupDlg multi;
    multi.EnsureInitialised();
    EXPECT_TRUE(multi.GetButton(CKelvoStartupMenu::IDC_SPARE)->isHidden());
    // Compares the top-left corners only, so the two buttons may differ in size.
    EXPECT_EQ(multi.GetButton(CKelvoStartupMenu::IDC_SPC)->pos(), multi.GetButton(CKelvoStartupMenu::IDC_SPARE)->pos());
}

} // namespace
} // namespace variant_startup_menus_test
