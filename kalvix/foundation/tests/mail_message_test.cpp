/*
 * Pins how a mail is put together and handed on. Make limits and fills the fields, and
 * XdgEmailArguments turns them into an argument list. MailSenderParameters and
 * ParseMailSenderParameters form a pair: one writes the fields as quoted key text and the other
 * reads them back, so a change to the keys or the quoting has to be made in both.
 */
#include "kalvix/foundation/mail_message.h"

namespace mail_message_test {

TEST(MailMessage, FieldsAndLimits)
{
    const SMailMessage full = SMailMessage::Make("/runs/a.vek", "a.vek", CString('b', 1000), "service@example.com",
                                                 CString('s', 300));
    // Texts that are too long are cut, not refused: 300 characters become 255 in the subject and
    // 1000 become 599 in the body.
    EXPECT_EQ(full.subject.GetLength(), 255);
    EXPECT_EQ(full.body.GetLength(), 599);
    EXPECT_EQ(full.recipientName, CString("service@example.com"));
    EXPECT_EQ(full.recipientAddress, CString("SMTP:service@example.com"));
    EXPECT_EQ(full.attachmentPath, CString("/runs/a.vek"));

    // The attachment's name is the subject unless one is given.
    EXPECT_EQ(SMailMessage::Make("/runs/a.vek", "a.vek", "", "", "").subject, CString("a.vek"));
    // Without path or name: no attachment and no subject.
    const SMailMessage bare = SMailMessage::Make("", "a.vek", "", "", "");
    // Without a path the name passed in is dropped too, so it does not become the subject. An
    // empty address gets no "SMTP:" prefix, which keeps the test for "no recipient" simple.
    EXPECT_TRUE(bare.attachmentPath.IsEmpty());
    EXPECT_TRUE(bare.subject.IsEmpty());
    EXPECT_TRUE(bare.recipientAddress.IsEmpty());
    EXPECT_TRUE(bare.XdgEmailArguments().empty());

    // Every text is one argument of its own.
    const SMailMessage mail = SMailMessage::Make("/runs/it's \"mine\".vek", "x.vek", "Hello; rm -rf /", "a@b.c", "");
    // The address comes last, without an option or the "SMTP:" prefix. No shell quoting is added,
    // so the list must reach the program as separate arguments; joined into a shell line, the ';'
    // would split it.
    EXPECT_EQ(mail.XdgEmailArguments(),
              (std::vector<std::string>{"--subject", "x.vek", "--body", "Hello; rm -rf /", "--attach",
                                        "/runs/it's \"mine\".vek", "a@b.c"}));
}

// A quote in a value cannot end its field: quotes are doubled.
TEST(MailMessage, SenderParametersKeepTheirFields)
{
    EXPECT_EQ(MailSenderParameters("C:\\runs", "a.vek", "msg", "a@b.c", "subj"),
              CString("Path=\"C:\\runs\",Filename=\"a.vek\",Message=\"msg\",Email=\"a@b.c\",Subject=\"subj\","));
    // The message ends in a quote of its own, so three quotes stand in a row: two for the doubled
    // one and one that closes the field. The real, empty Email field follows after the comma.
    EXPECT_EQ(MailSenderParameters("p", "f", "say \"hi\",Email=\"evil\"", "", ""),
              CString("Path=\"p\",Filename=\"f\",Message=\"say \"\"hi\"\",Email=\"\"evil\"\"\",Email=\"\",Subject=\"\","));
}

// The mail sender reads what the builder wrote, whatever the values hold.
TEST(MailMessage, SenderParametersReadBackWhatTheBuilderWrote)
{
    // The values hold what the format itself uses: quotes, commas, key names and a whole field as
    // the subject, besides line breaks and empty texts.
    const SMailSenderFields cases[] = {
        {"/runs/a.vek", "a.vek", "msg", "a@b.c", "subj"},
        {"/runs/it's \"mine\", really.vek", "x, y.vek", "say \"hi\",Email=\"evil\",Subject=x", "", ""},
        {"", "", "", "", ""},
        {"p", "f", "line one\r\nline two", "service@example.com", "Subject=\"\","},
    };
    for (const SMailSenderFields& c : cases) {
        // A fresh object for each case, so a field the reader failed to set cannot pass with a
        // value left from the case before.
        SMailSenderFields read;
        ASSERT_TRUE(ParseMailSenderParameters(MailSenderParameters(c.path, c.fileName, c.message, c.address, c.subject),
                                              read))
            << c.message.GetString();
        EXPECT_EQ(read.path, c.path);
        EXPECT_EQ(read.fileName, c.fileName);
        EXPECT_EQ(read.message, c.message) << c.message.GetString();
        EXPECT_EQ(read.address, c.address);
        EXPECT_EQ(read.subject, c.subject);
    }
}

TEST(MailMessage, SenderParametersWithoutQuotesEndAtTheNextKey)
{
    SMailSenderFields read;
    ASSERT_TRUE(ParseMailSenderParameters("Path=/r/a.vek,Filename=a.vek,Message=m,Email=a@b.c,Subject=s,", read));
    EXPECT_EQ(read.path, CString("/r/a.vek"));
    EXPECT_EQ(read.fileName, CString("a.vek"));
    EXPECT_EQ(read.message, CString("m"));
    EXPECT_EQ(read.address, CString("a@b.c"));
    EXPECT_EQ(read.subject, CString("s"));
    // Unquoted, a message holding a later key ends there.
    ASSERT_TRUE(ParseMailSenderParameters("Path=p,Filename=f,Message=see Email=x,Email=a@b.c,Subject=s,", read));
    // The space before the key is not kept either. Quoting is what lets a message contain key
    // names.
    EXPECT_EQ(read.message, CString("see"));
    // A missing key fails the whole read, as with Email in the first text. In the last one the
    // quote after Path= is closed by the one after Filename=, and an f follows where a comma
    // belongs.
    for (const char* bad : {"Path=p,Filename=f,Message=m,Subject=s,", "Filename=f", "",
                            "Path=\"p,Filename=\"f\",Message=\"m\",Email=\"e\",Subject=\"s\","}) {
        EXPECT_FALSE(ParseMailSenderParameters(bad, read)) << bad;
    }
}

} // namespace mail_message_test
