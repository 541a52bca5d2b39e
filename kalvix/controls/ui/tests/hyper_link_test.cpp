// The hyperlink: colours by state, opening through the URL opener as one
// address, the error report and fitting to the text.
#include "kalvix/controls/ui/buttons/hyper_link.h"
#include "kalvix/controls/ui/tests/control_test_helpers.h"

#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <string>

namespace hyper_link_test {

using kalvix::controls::test::Click;
using kalvix::controls::test::Mouse;

// Puts a recording function in place of the URL opener, so a click opens nothing outside the test.
// The opener is set through a static function and outlives a single link, which is why each test
// must put the former one back.
class HyperLink : public kalvix::controls::test::CQtFixture
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        // The function refers to this fixture, so it must not stay installed after the fixture is
        // gone; TearDown hands back the opener saved here.
        m_previous = CHyperLink::SetUrlOpener([this](const QUrl& url) {
            opened.push_back(url);
            return succeed;
        });
    }
    void TearDown() override { CHyperLink::SetUrlOpener(std::move(m_previous)); }

    std::vector<QUrl> opened;
    // Read at the time of the click, so a test can still change it after SetUp has run.
    bool succeed = true;
    CHyperLink::UrlOpener m_previous;
};

TEST_F(HyperLink, OpenedLinkShowsVisitedAndHoverColours)
{
    CHyperLink link;
    link.setText("Vantrel on the web");
    link.SetURL("https://www.example.com/a b?x=\"1\" & calc.exe");
    link.resize(200, 20);
    EXPECT_EQ(link.CurrentColour(), 0xEE0000u);
    Click(&link, QPoint(3, 3));
    ASSERT_EQ(opened.size(), 1u);
    // The whole address, quotes and ampersand included, is one URL.
    EXPECT_EQ(opened[0].host(), QStringLiteral("www.example.com"));
    EXPECT_TRUE(opened[0].toString().contains(QStringLiteral("calc.exe")));
    EXPECT_EQ(link.GetVisited(), 1);
    // A successful open marks the link visited and changes its resting colour.
    EXPECT_EQ(link.CurrentColour(), 0x8B1A55u);
    Mouse(&link, QEvent::MouseMove, QPoint(3, 3), Qt::NoButton);
    EXPECT_EQ(link.IsOver(), 1);
    EXPECT_EQ(link.CurrentColour(), link.GetHoverColour());
    // The link is 200 wide, so x 300 is outside it. The hover colour gives way to the visited
    // colour, not to the first one.
    Mouse(&link, QEvent::MouseMove, QPoint(300, 3), Qt::NoButton);
    EXPECT_EQ(link.CurrentColour(), 0x8B1A55u);
}

TEST_F(HyperLink, FailedOpenBeepsAndReportsTheError)
{
    succeed = false;
    std::string shown;
    // Answers the box at once, so the test does not wait for a user, and keeps its text for the
    // comparison below.
    kalvix::ui::CScopedMessageBoxHandler boxes([&](const kalvix::ui::SMessageBoxRequest& r) {
        shown = r.text;
        return IDOK;
    });
    int beeps = 0;
    kalvix::ui::CScopedBeepHandler beep([&](UINT) { ++beeps; });
    CHyperLink link;
    link.SetURL("https://www.example.com");
    link.resize(100, 20);
    Click(&link, QPoint(3, 3));
    // A failed open must leave the link unvisited, besides giving one beep and one report.
    EXPECT_EQ(link.GetVisited(), 0);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(shown, "Unable to open hyperlink:\n\nThere is no application associated\nwith the given filename extension.");
}

TEST(HyperLinkErrors, TextsByNumber)
{
    EXPECT_EQ(CHyperLink::ErrorText(26), CString("A sharing violation occurred. "));
    // A number without a text of its own falls back to a general message that contains the number.
    EXPECT_EQ(CHyperLink::ErrorText(4), CString("Unknown Error (4) occurred."));
    EXPECT_EQ(CHyperLink::ErrorText(2), CString("The specified file was not found."));
}

TEST_F(HyperLink, RightAlignedLinkKeepsItsRightEdge)
{
    QWidget parent;
    // The parent owns the link and deletes it at the end of the test.
    auto* link = new CHyperLink(&parent);
    link->setText("Link");
    link->setGeometry(10, 10, 200, 30);
    link->SetStaticStyle(SS_RIGHT);
    link->SetAutoSize(1);
    // QRect counts the right edge inclusively: 10 + 200 - 1 = 209. Fitting to the text therefore
    // has to move the left edge when the width shrinks.
    EXPECT_EQ(link->geometry().right(), 209);
    EXPECT_LT(link->width(), 200);
    EXPECT_EQ(link->geometry().top(), 10);
}

TEST_F(HyperLink, TemplateTextBecomesTheAddress)
{
    CHyperLink link;
    link.setText("https://www.example.com/");
    // No address was set before this call, so the link takes it from its text, which itself stays
    // as it was.
    link.SetUpFromTemplate();
    EXPECT_EQ(link.GetURL(), CString("https://www.example.com/"));
    EXPECT_EQ(link.text(), QStringLiteral("https://www.example.com/"));
    EXPECT_NE(link.GetLinkCursor(), nullptr);
}

}  // namespace hyper_link_test
