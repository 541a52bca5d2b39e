// The logger dump: stored, sent to the chosen service region, and a dump
// file already there replaced only when the user agrees.
#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/message_box.h"

#include <algorithm>

namespace kalvix_doc_logger_dump_test {

using namespace app_ui_fixture;

// The mail starter, address lookup, logger disconnect, dialog and dump reader are all lambdas
// here, so a test scripts the answers first, calls SendLoggerDump, and then judges the recorded
// mails, the disconnect count and the dump file on disk.
class LoggerDumpTest : public ::testing::Test
{
protected:
    LoggerDumpTest()
    {
        options.SetIniFile(folder.Path("Vantrel.ini"));
        options.SetUse64BitEmailProgram(0);
        doc.SetFrame(&frame);
        doc.SetOptions(&options);
        doc.SetProgramStarter([this](const std::string& program, const std::vector<std::string>& arguments) {
            mails.push_back(arguments);
            EXPECT_EQ(program, "xdg-email");
            return true;
        });
        // Only choice 2 gives the americas address; other choices fall to europe, so a test that
        // sends with 2 can tell a passed-on choice from a default.
        doc.m_serviceAddress = [](int choice) { return CString(choice == 2 ? "americas@service" : "europe@service"); };
        // The check sits inside the hook because the finishing state has to hold at the moment of
        // the disconnect, not merely before or after SendLoggerDump.
        doc.m_disconnectLogger = [this] {
            ++disconnects;
            EXPECT_TRUE(doc.IsFinishingLoggerDump());
        };
    }
    ~LoggerDumpTest() override { doc.SetFrame(nullptr); }
    // The diagnostics dialog answers OK with the folder, name and choice;
    // the dump reader writes the file it is given.
    void Script(int choice, const char* reference = "REF7")
    {
        // Calling emplace again destroys the earlier runner before the new one is made, so a test
        // may call Script once per pass of a loop.
        diagnostics.emplace([this, choice, reference](SLoggerDiagnosticsRequest& request) {
            request.folder = CString(folder.Folder().c_str()) + "/";
            // This name has to match the one ReadDump opens, or the tests would look at a
            // different file.
            request.fileName = "dump.kdmp";
            request.sendChoice = choice;
            request.reference = reference;
            request.loggerType = 11;
            return IDOK;
        });
        reader.emplace([this](SLoggerDumpRequest& request) {
            // An empty path gets no file, yet the call is still recorded and answered with IDOK.
            if (!request.path.IsEmpty())
                std::ofstream(request.path.GetString()) << "new dump";
            written.push_back(request.path);
            return IDOK;
        });
    }
    std::string ReadDump() const
    {
        // A file that cannot be opened reads as an empty string, so a dump that was never written
        // fails the comparison with "new dump" instead of stopping the test.
        std::ifstream in(folder.Path("dump.kdmp"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    ScratchFolder folder;
    CGlobalOptions options{kProductOven};
    FakeFrame frame;
    CKalvixDoc doc;
    std::vector<std::vector<std::string>> mails;
    std::vector<CString> written;
    int disconnects = 0;
    std::optional<CScopedCommandRunner<SLoggerDiagnosticsRequest>> diagnostics;
    std::optional<CScopedCommandRunner<SLoggerDumpRequest>> reader;
};

TEST_F(LoggerDumpTest, ServiceRequestGoesToTheChosenRegion)
{
    Script(2);
    doc.SendLoggerDump("", 27, true, nullptr);
    ASSERT_EQ(mails.size(), 1u);
    const std::vector<std::string>& args = mails[0];
    ASSERT_GE(args.size(), 2u);
    EXPECT_EQ(args[0], "--subject");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(args[1].rfind("Automated Service Request ", 0), 0u) << args[1];
    EXPECT_NE(args[1].find("#REF7"), std::string::npos);
    EXPECT_EQ(args.back(), "americas@service");
    EXPECT_EQ(disconnects, 1);
}

TEST_F(LoggerDumpTest, PlainDumpWithoutSendingOnlyWritesTheFile)
{
    Script(0);
    doc.SendLoggerDump("", 27, false, nullptr);
    EXPECT_TRUE(mails.empty());
    EXPECT_EQ(ReadDump(), "new dump");
    EXPECT_EQ(disconnects, 1);
}

TEST_F(LoggerDumpTest, ExistingDumpIsReplacedOnlyWhenAsked)
{
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        // The old content is written anew on each pass, since the Yes pass would otherwise depend
        // on what the No pass left. The temporary stream closes at the end of the statement, so
        // the text is on disk before the document looks.
        std::ofstream(folder.Path("dump.kdmp")) << "old dump";
        mails.clear();
        int asked = 0;
        // The comma counts the question first and then returns the answer of this pass.
        kalvix::ui::CScopedMessageBoxHandler box([&](const kalvix::ui::SMessageBoxRequest&) { return ++asked, answer; });
        Script(1);
        doc.SendLoggerDump("REF", 27, false, nullptr);
        EXPECT_EQ(asked, 1);
        // No: the old file stays and nothing goes out as the new dump.
        EXPECT_EQ(ReadDump(), answer == IDYES ? "new dump" : "old dump");
        EXPECT_EQ(mails.size(), answer == IDYES ? 1u : 0u);
    }
}

TEST_F(LoggerDumpTest, CancelledDialogStillDisconnects)
{
    CScopedCommandRunner<SLoggerDiagnosticsRequest> cancelled([](SLoggerDiagnosticsRequest&) { return IDCANCEL; });
    int reads = 0;
    CScopedCommandRunner<SLoggerDumpRequest> dump([&](SLoggerDumpRequest&) { return ++reads, IDOK; });
    doc.SendLoggerDump("", 27, true, nullptr);
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(disconnects, 1);
    // The disconnect hook saw this state as true, so false here shows that it is cleared
    // afterwards, even when the dialog was cancelled.
    EXPECT_FALSE(doc.IsFinishingLoggerDump());
}

TEST(ServiceAddresses, RegionChoices)
{
    SInstallationProfile profile;
    profile.serviceAddresses[0] = "a";
    profile.serviceAddresses[1] = "b";
    profile.serviceAddresses[2] = "c";
    // Choices 1 and 3 share slot 0, 2 reads slot 1 and 4 reads slot 2; 0 and 5 lie just outside
    // the range and give an empty address.
    const std::pair<int, const char*> cases[] = {{1, "a"}, {3, "a"}, {2, "b"}, {4, "c"}, {0, ""}, {5, ""}};
    for (const auto& [choice, address] : cases)
        EXPECT_EQ(profile.ServiceAddressOf(choice), address) << choice;
}

} // namespace kalvix_doc_logger_dump_test
