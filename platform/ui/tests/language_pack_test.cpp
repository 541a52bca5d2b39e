/*
 * Checks how language packs are found, loaded and switched. The fixture builds a temporary program
 * folder, writes packs into it as plain strings.tsv files or packed .rcc files, and installs a
 * consumer that keeps the last text it accepted. The tests load a language by name, then compare
 * the text that reached the consumer, the language reported as current and the error message.
 * Consumer and current language are static and outlast a single load, which is what the tests of
 * failing packs rely on. A separate test reads the program's own English source file and checks
 * its ids.
 */
#include "platform/ui/language_pack.h"
#include "platform/ui/tests/test_app.h"

#include <QDir>
#include <QEvent>
#include <QWidget>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace language_pack_test {

using kalvix::ui::CLanguagePack;

namespace {

class LanguagePackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        ASSERT_TRUE(program.isValid());
        QDir(program.path()).mkpath(QStringLiteral("Langpack"));
        // Takes the place of the program's string table. Text containing BROKEN is refused before
        // table is touched, so a test can see that the earlier text survived.
        CLanguagePack::SetConsumer([this](std::string_view tsv, std::string* error) {
            if (tsv.find("BROKEN") != std::string_view::npos) {
                if (error)
                    *error = "line 1: no tab";
                return false;
            }
            // Copied, because the view need not stay valid after the call.
            table = std::string(tsv);
            return true;
        });
    }
    // The consumer holds a pointer to this fixture, so it is taken out before the fixture is
    // destroyed; a later load would otherwise write into a dead object.
    void TearDown() override { CLanguagePack::SetConsumer({}); }

    void WritePlain(const QString& language, const QByteArray& text)
    {
        QDir(program.path()).mkpath(QStringLiteral("Langpack/") + language);
        QFile file(program.filePath(QStringLiteral("Langpack/%1/strings.tsv").arg(language)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Packs a strings.tsv the way the build does.
    void WritePacked(const QString& language, const QByteArray& text)
    {
        // Holds only the input for rcc and vanishes on return, when the finished pack already lies
        // in the program folder.
        QTemporaryDir work;
        QFile tsv(work.filePath(QStringLiteral("strings.tsv")));
        ASSERT_TRUE(tsv.open(QIODevice::WriteOnly));
        tsv.write(text);
        // Closed before rcc reads it, as buffered text would otherwise be missing.
        tsv.close();
        QFile qrc(work.filePath(QStringLiteral("pack.qrc")));
        ASSERT_TRUE(qrc.open(QIODevice::WriteOnly));
        // The alias fixes the path inside the pack, whatever the temporary file is called. Both
        // values go into one arg call, so a percent sign in the path is not taken for a
        // placeholder.
        qrc.write(QStringLiteral("<RCC><qresource prefix=\"/\"><file alias=\"langpack/%1/strings.tsv\">%2"
                                 "</file></qresource></RCC>")
                      .arg(language, tsv.fileName())
                      .toUtf8());
        qrc.close();
        // -binary produces a file that can be loaded at run time instead of C++ source. The call
        // waits for the tool to end, so the pack is complete when the code is checked.
        const int rc = QProcess::execute(QStringLiteral(KALVIX_RCC_TOOL),
                                         {QStringLiteral("-binary"), qrc.fileName(), QStringLiteral("-o"),
                                          program.filePath(QStringLiteral("Langpack/%1.rcc").arg(language))});
        ASSERT_EQ(rc, 0);
    }

    QTemporaryDir program;
    std::string table;
};

TEST_F(LanguagePackTest, PackedAndPlainPacksLoadAndSwitch)
{
    WritePacked(QStringLiteral("en"), "1\tOne\n2\tTwo\\tTabbed\n");
    WritePlain(QStringLiteral("de"), "1\tEins\n");
    // Both kinds are listed together, without the .rcc ending, and de comes before en although it
    // was written later.
    EXPECT_EQ(CLanguagePack::AvailableLanguages(program.path()),
              (QStringList{QStringLiteral("de"), QStringLiteral("en")}));

    QString error;
    ASSERT_TRUE(CLanguagePack::Load(program.path(), QStringLiteral("en"), &error)) << error.toStdString();
    // The doubled backslash puts a backslash and a t into the file. They must arrive as those two
    // characters, since resolving escapes is not the loader's part.
    EXPECT_EQ(table, "1\tOne\n2\tTwo\\tTabbed\n") << "the consumer gets the file as it is";
    EXPECT_EQ(CLanguagePack::CurrentLanguage(), QStringLiteral("en"));

    ASSERT_TRUE(CLanguagePack::Load(program.path(), QStringLiteral("de"), &error));
    EXPECT_EQ(table, "1\tEins\n");
    EXPECT_EQ(CLanguagePack::CurrentLanguage(), QStringLiteral("de"));

    // Open windows hear of the switch.
    struct CListener : QWidget
    {
        int changes = 0;
        void changeEvent(QEvent* event) override
        {
            if (event->type() == QEvent::LanguageChange)
                ++changes;
            QWidget::changeEvent(event);
        }
    } window;

    // Back again: the packed file can be opened a second time.
    ASSERT_TRUE(CLanguagePack::Load(program.path(), QStringLiteral("en"), &error));
    EXPECT_EQ(table, "1\tOne\n2\tTwo\\tTabbed\n");
    // The window was created after the first two loads, so the count comes from the switch back to
    // en.
    EXPECT_GE(window.changes, 1);
}

// A partial translation over the installed pack: its own texts win, the
// texts it lacks are the installed pack's, and nothing is doubled (the table
// refuses a repeated id).
TEST_F(LanguagePackTest, APartialPackShowsTheRestInTheInstalledLanguage)
{
    // The two packs differ on purpose: en has no line end after its last line, ge ends its lines
    // with CR and LF.
    WritePacked(QStringLiteral("en"), "# English\n1\tOne\n2\tTwo\n3\tThree");
    WritePlain(QStringLiteral("ge"), "# German\r\n1\tEins\r\n3\tDrei\r\n");
    QString error;
    ASSERT_TRUE(CLanguagePack::LoadOver(program.path(), QStringLiteral("ge"), QStringLiteral("en"), &error))
        << error.toStdString();
    EXPECT_EQ(CLanguagePack::CurrentLanguage(), QStringLiteral("ge"));
    EXPECT_EQ(table, "# German\r\n1\tEins\r\n3\tDrei\r\n2\tTwo\n");

    // The installed pack itself, or a fallback that is not there, as before.
    ASSERT_TRUE(CLanguagePack::LoadOver(program.path(), QStringLiteral("en"), QStringLiteral("en")));
    // With language and fallback the same, nothing is merged: the text arrives as written, still
    // without a final line end.
    EXPECT_EQ(table, "# English\n1\tOne\n2\tTwo\n3\tThree");
    ASSERT_TRUE(CLanguagePack::LoadOver(program.path(), QStringLiteral("ge"), QStringLiteral("xx")));
    EXPECT_EQ(table, "# German\r\n1\tEins\r\n3\tDrei\r\n");
    // A missing translation still fails and leaves the language in use.
    EXPECT_FALSE(CLanguagePack::LoadOver(program.path(), QStringLiteral("fr"), QStringLiteral("en")));
    EXPECT_EQ(CLanguagePack::CurrentLanguage(), QStringLiteral("ge"));
}

// Each case fails at another point: xx in the consumer, yy as a resource file, zz because there is
// no such pack, and the rest on the name itself.
TEST_F(LanguagePackTest, BadPacksLeaveTheLanguageInUse)
{
    WritePlain(QStringLiteral("en"), "1\tOne\n");
    WritePlain(QStringLiteral("xx"), "BROKEN\n");
    QFile junk(program.filePath(QStringLiteral("Langpack/yy.rcc")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a resource file");
    junk.close();
    // A working language has to be loaded first, so that the failures have something to leave
    // untouched.
    ASSERT_TRUE(CLanguagePack::Load(program.path(), QStringLiteral("en")));

    struct Case
    {
        const char* language;
        const char* reason;
    };
    // Taken as a path, "../en" would lead out of the Langpack folder, so it is refused as a name.
    const Case cases[] = {
        {"xx", "no tab"},
        {"yy", "not a resource file"},
        {"zz", "no language pack"},
        {"../en", "not a language name"},
        {"", "not a language name"},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(CLanguagePack::Load(program.path(), QString::fromLatin1(c.language), &error)) << c.language;
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
        // Checked after every case: a loader that changed the language before the consumer had
        // agreed would be caught by xx.
        EXPECT_EQ(CLanguagePack::CurrentLanguage(), QStringLiteral("en"));
        EXPECT_EQ(table, "1\tOne\n");
    }
}

TEST(ProgramLanguagePack, EnglishSourceHasWellFormedUniqueIds)
{
    QFile file(QStringLiteral(KALVIX_SOURCE_DIR "/langpack/en/strings.tsv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::set<long> ids;
    int line = 0;
    while (!file.atEnd()) {
        const QByteArray text = file.readLine();
        // Counted before comments and blank lines are skipped, so the number in a message is the
        // real line in the file.
        ++line;
        if (text.startsWith('#') || text.trimmed().isEmpty())
            continue;
        // indexOf gives -1 without a tab and 0 when nothing stands before it; both are refused.
        const int tab = text.indexOf('\t');
        ASSERT_GT(tab, 0) << "line " << line;
        bool ok = false;
        // The whole text before the tab must be a number: "12" passes, "12a" clears ok.
        const long id = text.left(tab).toLong(&ok);
        ASSERT_TRUE(ok) << "line " << line;
        // A repeated id makes the whole pack unloadable.
        EXPECT_TRUE(ids.insert(id).second) << "id " << id << " repeated on line " << line;
    }
}

} // namespace

}  // namespace language_pack_test
