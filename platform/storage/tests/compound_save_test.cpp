// Saves that are killed or fail leave the folder as it was: no temporary
// file, the old document whole, no half-made new one.
#include "platform/storage/compound_file.h"
#include "storage_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace compound_save_test {

namespace {

constexpr std::size_t kLargeStream = 6 << 20;
constexpr std::size_t kPieceSize = 256 << 10;

// The child's write function: pieces of at most 256 KiB, and SIGKILL before
// piece number g_killAtPiece.
int g_killAtPiece = -1;
ssize_t KillingWrite(int fd, const void* data, std::size_t count)
{
    if (g_killAtPiece-- == 0)
        raise(SIGKILL);
    return ::write(fd, data, std::min(count, kPieceSize));
}

const char* g_killAtPoint = nullptr;
void KillingHook(const char* point)
{
    if (g_killAtPoint && std::strcmp(point, g_killAtPoint) == 0)
        raise(SIGKILL);
}

// Runs the body in a child process and expects it to die of SIGKILL.
template <class F>
void RunKilledChild(F body)
{
    std::fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        body();
        _exit(0); // not killed: the parent reports it
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was not killed: " << status;
}

// Saves a large document over (or as) the file at the path.
void SaveLargeDocument(const std::string& path, bool exists)
{
    StorageRef root;
    if (exists) {
        if (CCompoundStorage::OpenDocfile(path.c_str(), kRW, &root.p) != STG_S_OK)
            _exit(2);
    } else if (CCompoundStorage::CreateDocfile(path.c_str(), kCreate, &root.p) != STG_S_OK) {
        _exit(2);
    }
    PutStream(root.p, "Readings", Pattern(kLargeStream, 11));
    PutStream(root.p, "Small", Pattern(10, 12));
    root.Close();
}

std::vector<std::string> SortedEntries(const TempDir& dir)
{
    auto entries = dir.Entries();
    std::sort(entries.begin(), entries.end());
    return entries;
}

// A file of the temporaries' naming pattern whose time lies an hour and a
// half back (or not), optionally with another owner.
void MakeTemporary(const std::string& path, bool old)
{
    WriteBytes(path, Pattern(1000, 3));
    if (old) {
        struct timespec times[2];
        clock_gettime(CLOCK_REALTIME, &times[0]);
        times[0].tv_sec -= 90 * 60;
        times[1] = times[0];
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
}

// A child process that holds the lock on a file until the returned pipe end
// is closed; waits until the lock is taken.
struct LockHolder
{
    pid_t pid = -1;
    int release = -1;

    explicit LockHolder(const std::string& path)
    {
        int ready[2], done[2];
        if (pipe(ready) != 0 || pipe(done) != 0)
            return;
        std::fflush(nullptr);
        pid = fork();
        if (pid == 0) {
            close(ready[0]);
            close(done[1]);
            const int fd = ::open(path.c_str(), O_RDONLY);
            char c = fd >= 0 && flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
            if (write(ready[1], &c, 1) != 1 || read(done[0], &c, 1) < 0)
                _exit(1);
            _exit(0);
        }
        close(ready[1]);
        close(done[0]);
        char c = 0;
        EXPECT_EQ(read(ready[0], &c, 1), 1);
        EXPECT_EQ(c, 'y');
        close(ready[0]);
        release = done[1];
    }
    ~LockHolder()
    {
        if (release >= 0)
            close(release);
        if (pid > 0)
            waitpid(pid, nullptr, 0);
    }
};

struct UnnamedTemporariesOff
{
    UnnamedTemporariesOff() { StgSetUnnamedTemporaries(false); }
    ~UnnamedTemporariesOff() { StgSetUnnamedTemporaries(true); }
};

} // namespace

// A save killed before its first byte, midway, and when the new file is
// complete but not named yet leaves exactly the files that were there: the
// old document as it was and readable, or nothing at all for a new one.
TEST(CompoundSave, KilledSaveLeavesTheFolderAsItWas)
{
    struct Case
    {
        const char* what;
        int killAtPiece;         // -1: not during the write
        const char* killAtPoint; // a save hook point, or null
    } cases[] = {
        {"before the first byte", 0, nullptr},
        {"midway through the write", static_cast<int>(kLargeStream / kPieceSize / 2), nullptr},
        {"complete but not named", -1, "written"},
    };
    for (const auto& c : cases) {
        for (const bool firstSave : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (firstSave ? ", first save" : ", over an old file"));
            TempDir dir;
            const std::string path = dir.File("run.vek");
            std::vector<std::uint8_t> before;
            if (!firstSave) {
                StorageRef root;
                ASSERT_EQ(CCompoundStorage::CreateDocfile(path.c_str(), kCreate, &root.p), STG_S_OK);
                PutStream(root.p, "Old", Pattern(300000, 1));
                ASSERT_EQ(root.Close(), STG_S_OK);
                before = ReadBytes(path);
            }
            const auto entries = SortedEntries(dir);
            RunKilledChild([&] {
                g_killAtPiece = c.killAtPiece;
                g_killAtPoint = c.killAtPoint;
                StgSetWriteFunction(KillingWrite);
                StgSetSaveHook(KillingHook);
                SaveLargeDocument(path, !firstSave);
            });
            EXPECT_EQ(SortedEntries(dir), entries);
            if (!firstSave) {
                EXPECT_EQ(ReadBytes(path), before);
                StorageRef root;
                ASSERT_EQ(CCompoundStorage::OpenDocfile(path.c_str(), kRead, &root.p), STG_S_OK);
                EXPECT_EQ(List(root.p), (std::vector<std::string>{"f,Old"}));
                EXPECT_EQ(GetStream(root.p, "Old"), Pattern(300000, 1));
            }
        }
    }
}

// The same save not killed writes the whole document (the control for the
// test above), and a new document's name appears only with its content.
TEST(CompoundSave, NewFileAppearsOnlyWhenSavedWhole)
{
    TempDir dir;
    const std::string path = dir.File("new.vek");
    {
        StorageRef root;
        ASSERT_EQ(CCompoundStorage::CreateDocfile(path.c_str(), kCreate, &root.p), STG_S_OK);
        PutStream(root.p, "Readings", Pattern(kLargeStream, 11));
        EXPECT_TRUE(dir.Entries().empty());
        ASSERT_EQ(root.Close(), STG_S_OK);
    }
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"new.vek"});
    StorageRef root;
    ASSERT_EQ(CCompoundStorage::OpenDocfile(path.c_str(), kRead, &root.p), STG_S_OK);
    EXPECT_EQ(GetStream(root.p, "Readings"), Pattern(kLargeStream, 11));
    root.Close();

    // A first save that fails leaves no file; an abandoned one writes none.
    const std::string failing = dir.File("full.vek");
    ASSERT_EQ(CCompoundStorage::CreateDocfile(failing.c_str(), kCreate, &root.p), STG_S_OK);
    PutStream(root.p, "Readings", Pattern(100000, 11));
    StgSetWriteFunction([](int, const void*, std::size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    });
    EXPECT_EQ(root.Close(), STG_E_MEDIUMFULL);
    StgSetWriteFunction(nullptr);
    const std::string abandoned = dir.File("abandoned.vek");
    ASSERT_EQ(CCompoundStorage::CreateDocfile(abandoned.c_str(), kCreate, &root.p), STG_S_OK);
    ASSERT_EQ(root->Abandon(), STG_S_OK);
    EXPECT_EQ(root.Close(), STG_S_OK);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"new.vek"});
}

// Where the file system has no unnamed files, a killed save leaves its named
// temporary; a later save removes it once it is old, together with other
// stale ones of the pattern, but never one a live writer holds (its lock),
// a recent one, one of another owner, or a file outside the pattern.
TEST(CompoundSave, StaleTemporariesAreRemovedByTheNextSave)
{
    for (const bool unnamed : {false, true}) {
        SCOPED_TRACE(unnamed ? "saving through unnamed files" : "saving through named files");
        TempDir dir;
        const std::string path = dir.File("run.vek");
        {
            StorageRef root;
            ASSERT_EQ(CCompoundStorage::CreateDocfile(path.c_str(), kCreate, &root.p), STG_S_OK);
            PutStream(root.p, "Old", Pattern(1000, 1));
            ASSERT_EQ(root.Close(), STG_S_OK);
        }
        // A save killed midway through the named temporary leaves it.
        RunKilledChild([&] {
            StgSetUnnamedTemporaries(false);
            g_killAtPiece = 3;
            StgSetWriteFunction(KillingWrite);
            SaveLargeDocument(path, true);
        });
        auto entries = SortedEntries(dir);
        ASSERT_EQ(entries.size(), 2u);
        const std::string leftOver = entries[0] == "run.vek" ? entries[1] : entries[0];
        ASSERT_EQ(leftOver.rfind(".run.vek.", 0), 0u) << leftOver;
        ASSERT_EQ(leftOver.size(), std::string(".run.vek.").size() + 6);
        MakeTemporary(dir.File(leftOver), true);

        MakeTemporary(dir.File(".run.vek.Held01"), true);
        MakeTemporary(dir.File(".run.vek.Young1"), false);
        MakeTemporary(dir.File(".run.vek.bak"), true);
        MakeTemporary(dir.File(".other.vek.Stale1"), true);
        const bool root = geteuid() == 0;
        if (root) {
            MakeTemporary(dir.File(".run.vek.Other1"), true);
            ASSERT_EQ(chown(dir.File(".run.vek.Other1").c_str(), 65534, 65534), 0);
        }
        LockHolder holder(dir.File(".run.vek.Held01"));

        std::unique_ptr<UnnamedTemporariesOff> off;
        if (!unnamed)
            off = std::make_unique<UnnamedTemporariesOff>();
        {
            StorageRef doc;
            ASSERT_EQ(CCompoundStorage::OpenDocfile(path.c_str(), kRW, &doc.p), STG_S_OK);
            PutStream(doc.p, "New", Pattern(2000, 2));
            ASSERT_EQ(doc.Close(), STG_S_OK);
        }
        std::vector<std::string> kept = {".other.vek.Stale1", ".run.vek.Held01", ".run.vek.Young1", ".run.vek.bak",
                                         "run.vek"};
        if (root)
            kept.push_back(".run.vek.Other1");
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(SortedEntries(dir), kept);
        StorageRef doc;
        ASSERT_EQ(CCompoundStorage::OpenDocfile(path.c_str(), kRead, &doc.p), STG_S_OK);
        EXPECT_EQ(List(doc.p), (std::vector<std::string>{"f,New", "f,Old"}));
    }
}

}  // namespace compound_save_test
