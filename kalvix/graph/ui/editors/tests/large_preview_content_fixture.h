// A test of one kind of large previewer content: its factory registered for
// the test, a product of five probes, the installation's family chosen by
// the test, and the content of a dialog set up the way an opener does.
#pragma once

#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/graph/ui/editors/large_previewer_dlg.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <memory>

namespace large_preview_content_fixture {

template <typename Content, typename Product, CLargePreviewerDlg::EContent Kind, void (*Register)()>
class LargePreviewContentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        Register();
        UseFamily(kFamilyOven);
        for (int i = 0; i < 5; ++i) {
            CProbeMapEntry entry;
            entry.SetX(CMillimeters(10.0 * i, kLengthMillimeters));
            product.AddProbeMapEntry(entry);
        }
    }
    void TearDown() override { CLargePreviewerDlg::RegisterContentFactory(Kind, {}); }

    void UseFamily(int family)
    {
        options = std::make_unique<CGlobalOptions>(family);
        services.options = options.get();
    }
    static Content* ContentOf(CLargePreviewerDlg& dlg) { return dynamic_cast<Content*>(dlg.GetPreviewContent()); }
    // The dialog on the product, shown by the opener's Show operation.
    template <typename Show>
    Content* Open(CLargePreviewerDlg& dlg, Show show)
    {
        dlg.SetProduct(&product);
        show(dlg);
        dlg.EnsureInitialised();
        return ContentOf(dlg);
    }

    std::unique_ptr<CGlobalOptions> options;
    CFakeAppServices services;
    Product product;
};

} // namespace large_preview_content_fixture
