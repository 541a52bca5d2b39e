// The logger file-system viewer against the simulator program on a
// pseudo-terminal: the tree from the root down, entries with text after a
// comma, opening, saving (a failed write keeps the old file), renaming,
// deleting, and the loggers that have no file system.
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/tests/support/simulator_process.h"
#include "kalvix/comms/transport/serial_port.h"
#include "kalvix/comms/ui/logger_file_system_viewer_dlg.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTreeWidget>

#include <cstdio>
#include <fstream>

namespace logger_file_system_viewer_test {
namespace {

constexpr int kViewerPort = 77;

// A local file with the given bytes, removed at the end.
struct LocalFile {
    explicit LocalFile(const std::string& bytes)
    {
        // mkstemp writes the name it picks over the X characters, so the pattern has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/kalvix_viewer_XXXXXX";
        const int fd = mkstemp(pattern);
        // The descriptor is needed just to create the file; the stream below opens it again by
        // name to write the bytes.
        if (fd >= 0)
            close(fd);
        path = pattern;
        std::ofstream(path, std::ios::binary) << bytes;
    }
    ~LocalFile() { std::remove(path.c_str()); }
    std::string path;
};

class ViewerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        host.settings.port = kViewerPort;
        host.settings.lookForVek21First = 1;
    }

    // Starts a type 23 simulator serving the two local files as /Logger/Events and
    // /Run00/Notes.txt, and points the port at it. The listing option makes the first one appear
    // as Events,120,3. The caller owns the process and tells a failed start by an empty SlavePath.
    std::unique_ptr<SimulatorProcess> Start(std::vector<std::string> extra)
    {
        std::vector<std::string> options = {"--persona", "vek21-23", "--file", "/Logger/Events=" + events.path,
                                            "--listing-extra", "/Logger/Events=120,3", "--file",
                                            "/Run00/Notes.txt=" + notes.path};
        options.insert(options.end(), extra.begin(), extra.end());
        auto simulator = std::make_unique<SimulatorProcess>(options);
        SetSerialDevicePath(kViewerPort, simulator->SlavePath());
        return simulator;
    }

    // Finds a direct child by its exact text in the first column. A null item gives null, so the
    // top item of an empty tree can be passed in unchecked.
    static QTreeWidgetItem* Child(QTreeWidgetItem* item, const char* text)
    {
        for (int i = 0; item != nullptr && i < item->childCount(); ++i)
            if (item->child(i)->text(0) == QString::fromLatin1(text))
                return item->child(i);
        return nullptr;
    }

    // The viewer on a simulated logger started with the extra options, run
    // 0's notes picked in its tree (their folder read first); notes is null
    // when the logger or either entry is not there.
    struct SNotesView
    {
        // Members are destroyed from the last to the first, so the dialog goes before the manager
        // it uses, and the manager before the simulator it talks to. The two item pointers belong
        // to the dialog's tree and must not be deleted here.
        std::unique_ptr<SimulatorProcess> simulator;
        std::unique_ptr<CCommsManager> manager;
        std::unique_ptr<CViewLoggerFileSystemDlg> dialog;
        QTreeWidgetItem* folder = nullptr;
        QTreeWidgetItem* notes = nullptr;
    };
    SNotesView OpenNotes(std::vector<std::string> extra)
    {
        SNotesView view;
        view.simulator = Start(std::move(extra));
        if (view.simulator->SlavePath().empty())
            return view;
        view.manager = std::make_unique<CCommsManager>(0, &host);
        view.dialog = std::make_unique<CViewLoggerFileSystemDlg>(nullptr, view.manager.get());
        view.dialog->EnsureInitialised();
        // With nothing selected this reads the root. A folder's entries are not there until the
        // folder is selected and refreshed in its turn, hence the second refresh below.
        view.dialog->OnRefresh();
        QTreeWidget* tree = view.dialog->GetTree();
        view.folder = Child(tree->topLevelItem(0), "Run00");
        if (view.folder == nullptr)
            return view;
        tree->setCurrentItem(view.folder);
        view.dialog->OnRefresh();
        view.notes = Child(view.folder, "Notes.txt");
        if (view.notes != nullptr)
            tree->setCurrentItem(view.notes);
        return view;
    }

    // Reads a file straight from the logger, past the dialog, so a check sees what is really
    // stored. The data comes with one extra byte at its end, which is dropped; an empty result is
    // left alone because it has no last byte to step back from. A failed read gives a marker text
    // that tests can compare like any content.
    std::string ReadBack(CCommsManager& manager, const std::string& path)
    {
        std::vector<unsigned char> data;
        if (!manager.ReadLoggerFile(path, &data))
            return "(unreadable)";
        return std::string(data.begin(), data.empty() ? data.end() : data.end() - 1);
    }

    CScopedStringTable texts{{{196, "No logger"}, {1946, "Not supported"}}};
    kalvix::testing::ScopedStringLoader loader;
    std::vector<std::string> boxes;
    // Answers Yes to every message box and keeps its text, so a delete goes ahead without a user.
    // The handler writes to boxes, which is declared before it and is therefore destroyed after
    // it.
    kalvix::ui::CScopedMessageBoxHandler box{[this](const kalvix::ui::SMessageBoxRequest& request) {
        boxes.push_back(request.text);
        return IDYES;
    }};
    CFakeCommsHost host;
    LocalFile events{std::string("\x01\x02\x03", 3)};
    LocalFile notes{"first\nsecond\n"};
};

// Against the simulator program on a pseudo-terminal: run on their own.
using ViewerOnPty = ViewerFixture;

TEST_F(ViewerOnPty, TheTreeStartsAtTheLoggerAndAnEntryIsReadAndDeletedByItsName)
{
    auto simulator = Start({});
    ASSERT_FALSE(simulator->SlavePath().empty());
    CCommsManager manager(0, &host);
    CViewLoggerFileSystemDlg dialog(nullptr, &manager);
    dialog.EnsureInitialised();
    // Before the first refresh nothing is selected, so there is nothing to open, but reading the
    // logger must be possible.
    EXPECT_TRUE(dialog.GetDlgItem(CViewLoggerFileSystemDlg::kRefreshId)->isEnabled());
    EXPECT_FALSE(dialog.GetDlgItem(CViewLoggerFileSystemDlg::kOpenId)->isEnabled());
    dialog.OnRefresh();
    QTreeWidget* tree = dialog.GetTree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    char expected[32];
    // The root is named after the logger's identity, padded to six digits: an identity of 123
    // would give Logger000123. Its path is still a plain slash, as the check below shows.
    std::snprintf(expected, sizeof expected, "Logger%06d",
                  std::atoi(manager.GetLogger()->GetCapabilities()->GetAttributes()->GetIdentityString(0).GetString()));
    EXPECT_EQ(root->text(0).toStdString(), expected);
    EXPECT_EQ(CViewLoggerFileSystemDlg::ItemPath(root), "/");
    QTreeWidgetItem* folder = Child(root, "Logger");
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(CViewLoggerFileSystemDlg::ItemKind(folder), CViewLoggerFileSystemDlg::kFolder);

    tree->setCurrentItem(folder);
    EXPECT_TRUE(dialog.GetDlgItem(CViewLoggerFileSystemDlg::kNewFileId)->isEnabled());
    dialog.OnRefresh();
    // The text after the comma belongs to the listing and not to the name. The tree shows all of
    // it, while the path stops at the first comma, since the logger knows the file as
    // /Logger/Events.
    QTreeWidgetItem* entry = Child(folder, "Events,120,3");
    ASSERT_NE(entry, nullptr) << "the whole entry shows";
    EXPECT_EQ(CViewLoggerFileSystemDlg::ItemKind(entry), CViewLoggerFileSystemDlg::kDataFile);
    EXPECT_EQ(CViewLoggerFileSystemDlg::ItemPath(entry), "/Logger/Events");
    tree->setCurrentItem(entry);
    EXPECT_FALSE(dialog.GetDlgItem(CViewLoggerFileSystemDlg::kSaveId)->isEnabled()) << "no saving a data file";
    dialog.OnOpenFile();
    EXPECT_EQ(dialog.GetDlgItemText(CViewLoggerFileSystemDlg::kPathId), CString("/Logger/Events"));
    const QString dump = dialog.GetDlgItemAs<QPlainTextEdit>(CViewLoggerFileSystemDlg::kContentId)->toPlainText();
    // A data file is shown as a hex dump: an offset of eight digits, then the bytes, each set off
    // by two spaces.
    EXPECT_TRUE(dump.startsWith(QStringLiteral("00000000  01  02  03"))) << dump.toStdString();

    dialog.OnDeleteFile();
    EXPECT_EQ(boxes, std::vector<std::string>{"Delete selected File?"});
    EXPECT_EQ(folder->childCount(), 0);
    // The row leaving the tree does not prove the delete; the failed read shows that the file is
    // gone from the logger too.
    EXPECT_EQ(ReadBack(manager, "/Logger/Events"), "(unreadable)");
}

TEST_F(ViewerOnPty, SavingReplacesATextFileAndAFailedWriteKeepsTheOldOne)
{
    // The simulator is told to fail a write to the notes, so the first save below breaks and the
    // second goes through.
    SNotesView view = OpenNotes({"--write-fail", "/Run00/Notes.txt=1"});
    ASSERT_NE(view.notes, nullptr);
    CCommsManager& manager = *view.manager;
    CViewLoggerFileSystemDlg& dialog = *view.dialog;
    QTreeWidgetItem* folder = view.folder;
    QTreeWidget* tree = dialog.GetTree();
    dialog.OnOpenFile();
    auto* content = dialog.GetDlgItemAs<QPlainTextEdit>(CViewLoggerFileSystemDlg::kContentId);
    // The editor gives line ends back as a single newline, so the expected text is brought to that
    // form before comparing.
    EXPECT_EQ(content->toPlainText(), QStringLiteral("first\r\nsecond\r\n").replace(QStringLiteral("\r\n"), "\n"));

    content->setPlainText(QStringLiteral("changed"));
    dialog.OnSaveFile();
    EXPECT_EQ(boxes, std::vector<std::string>{"Failed to save file."});
    // This is read from the logger itself: a save that fails must leave the earlier file whole,
    // not empty or cut short.
    EXPECT_EQ(ReadBack(manager, "/Run00/Notes.txt"), "first\nsecond\n") << "the old content is back";
    EXPECT_EQ(content->toPlainText(), QStringLiteral("changed")) << "the text stays in the editor";

    boxes.clear();
    // The same text is saved again with no new typing, which works because the failed save left it
    // in the editor.
    dialog.OnSaveFile();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(ReadBack(manager, "/Run00/Notes.txt"), "changed");
    EXPECT_EQ(tree->currentItem(), folder) << "the folder is read again";

    // The save read the folder again, so the notes entry is looked up afresh instead of using the
    // pointer from before.
    QTreeWidgetItem* again = Child(folder, "Notes.txt");
    ASSERT_NE(again, nullptr);
    tree->setCurrentItem(again);
    // Stands in for the name dialog. A rename passes in the current name to start from, and
    // returning true accepts the name written back.
    dialog.SetNamePrompt([](bool folderMode, CString* name) {
        EXPECT_FALSE(folderMode);
        EXPECT_EQ(*name, CString("Notes.txt"));
        *name = "Renamed.txt";
        return true;
    });
    dialog.OnRenameFile();
    EXPECT_EQ(ReadBack(manager, "/Run00/Renamed.txt"), "changed");
    EXPECT_EQ(ReadBack(manager, "/Run00/Notes.txt"), "(unreadable)");
    EXPECT_NE(Child(folder, "Renamed.txt"), nullptr);

    tree->setCurrentItem(folder);
    // The same prompt serves new folders, told apart by folderMode, which is true here and false
    // for the rename above.
    dialog.SetNamePrompt([](bool folderMode, CString* name) {
        EXPECT_TRUE(folderMode);
        *name = "Spare";
        return true;
    });
    dialog.OnNewFolder();
    EXPECT_NE(Child(folder, "Spare"), nullptr);
}

TEST_F(ViewerOnPty, AFileWhoseReadBreaksOffIsNeitherShownNorRenamedAway)
{
    // The logger names the 13-byte notes but breaks off after 5 bytes.
    SNotesView view = OpenNotes({"--read-break", "/Run00/Notes.txt=5"});
    ASSERT_NE(view.notes, nullptr);
    CViewLoggerFileSystemDlg& dialog = *view.dialog;
    QTreeWidgetItem* folder = view.folder;
    QTreeWidget* tree = dialog.GetTree();
    auto* content = dialog.GetDlgItemAs<QPlainTextEdit>(CViewLoggerFileSystemDlg::kContentId);
    // Known text is put in the editor first, so that a partial read would be seen to overwrite it;
    // an editor that began empty could not show whether the dialog had left it alone.
    content->setPlainText(QStringLiteral("earlier text"));
    dialog.OnOpenFile();
    EXPECT_EQ(content->toPlainText(), QStringLiteral("earlier text")) << "no part of the file passes for all of it";

    // A rename copies the file and deletes the original: a copy of what
    // could not be read must not replace it.
    dialog.SetNamePrompt([](bool, CString* name) {
        *name = "Renamed.txt";
        return true;
    });
    dialog.OnRenameFile();
    // The folder is read from the logger again, so the two checks go by what is stored there and
    // not by rows left over from before the rename.
    tree->setCurrentItem(folder);
    dialog.OnRefresh();
    EXPECT_NE(Child(folder, "Notes.txt"), nullptr) << "the original stays on the logger";
    EXPECT_EQ(Child(folder, "Renamed.txt"), nullptr);
}

TEST_F(ViewerOnPty, ALoggerWithoutAFileSystemIsTurnedAway)
{
    // A type 16 logger answers but has no file system. It must get a message of its own, an empty
    // tree and a closed connection, so the port is free afterwards.
    SimulatorProcess simulator({"--persona", "vek21-16"});
    ASSERT_FALSE(simulator.SlavePath().empty());
    SetSerialDevicePath(kViewerPort, simulator.SlavePath());
    CCommsManager manager(0, &host);
    CViewLoggerFileSystemDlg dialog(nullptr, &manager);
    dialog.EnsureInitialised();
    dialog.OnRefresh();
    EXPECT_EQ(boxes, std::vector<std::string>{"Not supported"});
    EXPECT_EQ(dialog.GetTree()->topLevelItemCount(), 0);
    EXPECT_EQ(manager.GetLogger()->IsConnected(), 0);

    boxes.clear();
    // The device path now leads nowhere, so no logger can answer. A new manager and a new dialog
    // keep the first logger's state out of it, and the message must be the one for a missing
    // logger, not the one for an unsupported type.
    SetSerialDevicePath(kViewerPort, "/nonexistent/kalvix-viewer");
    CCommsManager silent(0, &host);
    CViewLoggerFileSystemDlg unanswered(nullptr, &silent);
    unanswered.EnsureInitialised();
    unanswered.OnRefresh();
    EXPECT_EQ(boxes, std::vector<std::string>{"No logger"});
}

} // namespace
} // namespace logger_file_system_viewer_test
