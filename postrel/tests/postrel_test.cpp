// The mail sender against a stand-in xdg-email first on PATH, which writes
// down its arguments: what reaches the mail client, what is refused, and
// what the user is told when the mail client fails.
#include "postrel/postrel_app.h"

#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace postrel_test {

namespace fs = std::filesystem;

class Postrel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        // mkdtemp writes the final name into this array, so it cannot be a pointer to a literal.
        char pattern[] = "/tmp/kalvix_postrel_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        fs::create_directories(root + "/bin");
        fs::create_directories(root + "/runs");
        // The script writes each argument on a line of its own and ends with FAKE_XDG_STATUS, or 0
        // when that is not set. An argument with a line break in it would count as two.
        std::ofstream(root + "/bin/xdg-email")
            << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << root << "/arguments\"\nexit ${FAKE_XDG_STATUS:-0}\n";
        fs::permissions(root + "/bin/xdg-email", fs::perms::owner_all);
        std::ofstream(root + "/runs/oven 7.vek") << "run data";
        // PATH is kept because tests change it further; TearDown sets it back for the next test.
        savedPath = std::getenv("PATH");
        setenv("PATH", (root + "/bin:" + savedPath).c_str(), 1);
        // Moves the sender's copies into the test's tree, away from the user's own cache, so that
        // they go with it in TearDown.
        setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
        unsetenv("FAKE_XDG_STATUS");
    }
    void TearDown() override
    {
        setenv("PATH", savedPath.c_str(), 1);
        unsetenv("XDG_CACHE_HOME");
        unsetenv("FAKE_XDG_STATUS");
        fs::remove_all(root);
    }
    void Send(const CString& path, const CString& name, const CString& message, const CString& address,
              const CString& subject)
    {
        // Without this a refused send would find the arguments of the send before it and look like
        // a success.
        fs::remove(root + "/arguments");
        CPostrelApp().InitInstance(
            {MailSenderParameters(path, name, message, address, subject).GetString()});
    }
    // The arguments the mail client got, or none when it was not started.
    std::vector<std::string> Arguments() const
    {
        // When the file is missing the stream yields no lines, so an empty result means the tool
        // did not run.
        std::ifstream in(root + "/arguments");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    std::string Runs() const { return root + "/runs"; }

    std::string root;
    std::string savedPath;
    std::vector<std::string> boxes;
    std::vector<std::string> captions;
    // Records each box and answers OK at once, so no test waits for a user. The member stands
    // after boxes and captions and is destroyed before them, so the handler never writes to lists
    // that are gone.
    kalvix::ui::CScopedMessageBoxHandler handler{[this](const kalvix::ui::SMessageBoxRequest& request) {
        boxes.emplace_back(request.text);
        captions.emplace_back(request.caption);
        return IDOK;
    }};
};

TEST_F(Postrel, TheMessageReachesTheMailClientWithACopyNamedForTheRecipient)
{
    // The file on disk and the name for the recipient differ, which shows that the copy takes the
    // second and the contents come from the first.
    Send((Runs() + "/oven 7.vek").c_str(), "Oven 7 profile.vek", "See the run.", "service@example.com", "Run 7");
    const std::vector<std::string> arguments = Arguments();
    // Two options with their values, then --attach with its path, and last the recipient without
    // an option: seven in all.
    ASSERT_EQ(arguments.size(), 7U);
    EXPECT_EQ(std::vector<std::string>(arguments.begin(), arguments.begin() + 5),
              (std::vector<std::string>{"--subject", "Run 7", "--body", "See the run.", "--attach"}));
    const fs::path copy = arguments[5];
    EXPECT_EQ(copy.filename(), "Oven 7 profile.vek");
    // Each mail's copy lies in a folder of its own, so the shared folder is two steps up.
    EXPECT_EQ(copy.parent_path().parent_path(), fs::path(root + "/cache/kalvix/postrel"));
    std::ifstream in(copy);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "run data");
    struct stat info {};
    ASSERT_EQ(stat((root + "/cache/kalvix/postrel").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700U);
    EXPECT_EQ(arguments[6], "service@example.com");
    EXPECT_TRUE(boxes.empty());

    // Without a subject the file's name is the subject.
    Send((Runs() + "/oven 7.vek").c_str(), "Oven 7 profile.vek", "", "", "");
    // Stops the test before the index below could reach past the end.
    ASSERT_GE(Arguments().size(), 2U);
    EXPECT_EQ(Arguments()[1], "Oven 7 profile.vek");
}

TEST_F(Postrel, TextsAreCutToTheirLimitsAndAMessageHoldingAKeyStaysWhole)
{
    // Subject and message are both longer than allowed: 300 characters come out as 255 and 700 as
    // 599. With no attachment and no address only the two options and their values remain.
    Send("", "", CString('b', 700), "", CString('s', 300));
    ASSERT_EQ(Arguments().size(), 4U);
    EXPECT_EQ(Arguments()[1], std::string(255, 's'));
    EXPECT_EQ(Arguments()[3], std::string(599, 'b'));
    // The message holds quotes, commas and "Email=", the very signs that part the values in the
    // parameter string. It must arrive whole, and the recipient must stay the one given
    // separately.
    Send("", "", "Please call, \"urgent\",Email=boss@example.com", "tech@example.com", "x");
    EXPECT_EQ(Arguments(), (std::vector<std::string>{"--subject", "x", "--body",
                                                     "Please call, \"urgent\",Email=boss@example.com",
                                                     "tech@example.com"}));
}

TEST_F(Postrel, IncompleteOrUnsafeValuesSendNothing)
{
    // Written by hand because MailSenderParameters takes all five values; here the address is left
    // out altogether, not just empty.
    const std::string noEmail = "Path=\"" + Runs() + "/oven 7.vek\",Filename=\"a.vek\",Message=\"m\",Subject=\"s\",";
    CPostrelApp().InitInstance({noEmail});
    EXPECT_TRUE(Arguments().empty());
    const std::string file = Runs() + "/oven 7.vek";
    struct SCase {
        CString path;
        CString name;
        CString address;
    };
    // Each row spoils one value and leaves the others good, so a refusal can be put down to it: a
    // leading '-' in path, name or address, a '/' in the name, a blank or a ':' in the address,
    // and an address without '@'.
    const SCase refused[] = {
        {"--help", "a.vek", "a@b.c"},
        {file.c_str(), "-a.vek", "a@b.c"},
        {file.c_str(), "../a.vek", "a@b.c"},
        {file.c_str(), "a.vek", "--utf8"},
        {file.c_str(), "a.vek", "a@b.c --attach /etc/passwd"},
        {file.c_str(), "a.vek", "mailto:a@b.c?attach=/etc/passwd"},
        {file.c_str(), "a.vek", "nobody"},
    };
    for (const SCase& c : refused) {
        Send(c.path, c.name, "m", c.address, "s");
        EXPECT_TRUE(Arguments().empty()) << c.path.GetString() << " " << c.name.GetString() << " "
                                         << c.address.GetString();
    }
    // Refused values are told on stderr only; the user sees no box.
    EXPECT_TRUE(boxes.empty());
}

// A mail client that fails is reported; missing mail support says what to
// set up: the mail tool when it is not there, a mail program when the tool
// found none.
TEST_F(Postrel, AFailingMailClientIsReported)
{
    const std::string noClient = std::string(CPostrelApp::kNoMailSystem) + "\n\n" + CPostrelApp::kNoMailClientHint;
    // Status 3 is the one that calls for the hint about a mail program; 4 and 1 stand for other
    // failures and get the general text.
    const std::pair<const char*, std::string> cases[] = {
        {"3", noClient}, {"4", CPostrelApp::kSendFailed}, {"1", CPostrelApp::kSendFailed}};
    for (const auto& [status, message] : cases) {
        // Emptied for each case, so the comparison also proves that exactly one box came up.
        boxes.clear();
        setenv("FAKE_XDG_STATUS", status, 1);
        Send("", "", "m", "a@b.c", "s");
        EXPECT_EQ(boxes, std::vector<std::string>{message}) << status;
    }
    boxes.clear();
    setenv("PATH", (root + "/nothing").c_str(), 1);
    Send("", "", "m", "a@b.c", "s");
    EXPECT_EQ(boxes, std::vector<std::string>{std::string(CPostrelApp::kNoMailSystem) + "\n\n" +
                                              CPostrelApp::kNoMailToolHint});
    EXPECT_NE(boxes.front().find("xdg-utils"), std::string::npos);
}

// The boxes are titled with the name of the program the user started (the
// one that started the sender), never "Postrel".
TEST_F(Postrel, BoxesCarryTheNameOfTheProgramThatStartedTheSender)
{
    // A tool that cannot be found makes every run show a box, and the box has the caption to look
    // at.
    setenv("PATH", (root + "/nothing").c_str(), 1);
    // No option and an option with only blanks both lead to the default name.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, "Kalvix"},
        {{"--caption=Kalvix Lab"}, "Kalvix Lab"},
        {{"--caption=  "}, "Kalvix"},
    };
    for (const auto& [options, caption] : cases) {
        captions.clear();
        std::vector<std::string> arguments = options;
        // The parameter string follows the option, as the sender takes the first argument without
        // a leading '-' for it.
        arguments.emplace_back(MailSenderParameters("", "", "m", "a@b.c", "s").GetString());
        CPostrelApp().InitInstance(arguments);
        EXPECT_EQ(captions, std::vector<std::string>{caption}) << (options.empty() ? "" : options.front());
    }
}

TEST_F(Postrel, CopiesOlderThanADayGoAtTheNextStart)
{
    const std::string copies = root + "/cache/kalvix/postrel";
    fs::create_directories(copies + "/mail-old");
    fs::create_directories(copies + "/mail-new");
    // 25 hours is just past the limit of 24, while mail-new keeps the time at which it was made.
    fs::last_write_time(copies + "/mail-old", fs::file_time_type::clock::now() - std::chrono::hours(25));
    // The mail has no attachment, which shows that the clearing does not depend on one.
    Send("", "", "m", "a@b.c", "s");
    EXPECT_FALSE(fs::exists(copies + "/mail-old"));
    EXPECT_TRUE(fs::exists(copies + "/mail-new"));
}

}  // namespace postrel_test
