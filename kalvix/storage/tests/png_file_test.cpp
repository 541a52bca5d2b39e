/*
 * Follows a CPngFile, a small picture with a name, a corner colour and typed text entries, through
 * PNG files, assignment and the record storage. MakePicture marks the top-left pixel so that
 * orientation and colour order show up in GetCornerColour, and WritePng and Texts turn such
 * pictures into input files. Stored records are compared byte by byte, then read again, also from
 * damaged copies built by hand. The last test covers LoadBitmapFile, whose folder list and message
 * handler are process-wide settings and have to be put back.
 */
#include "kalvix/storage/png_file.h"

#include "document_fixture.h"
#include "kalvix/foundation/pictures/imaging_kit.h"
#include "kalvix/foundation/xstring_array.h"
#include "kalvix/storage/bitmap_file.h"
#include "kalvix/storage/ptstg_storage.h"
#include "kalvix/storage/vek_store.h"
#include "storage_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace png_file_test {

namespace {

// A 24-bit picture whose top-left pixel has the given colour, the rest grey.
HDIB MakePicture(int width, int height, unsigned char r = 0x11, unsigned char g = 0x22, unsigned char b = 0x33)
{
    HDIB dib = CreateDib24(width, height);
    const auto* h = reinterpret_cast<const DibInfoHeader*>(DibData(dib));
    uint8_t* pixels = DibData(dib) + DibBitsOffset(*h);
    // Rows are padded to a multiple of 4 bytes, so they must be stepped over by this size and not
    // by width * 3: 3 pixels take 9 bytes, but 12 with padding.
    const uint32_t row = DibRowSize(width, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = pixels + static_cast<size_t>(y) * row + static_cast<size_t>(x) * 3;
            p[0] = p[1] = p[2] = 0x80;
        }
    // Rows are stored from the bottom up, so the top row is the last one in memory; within a pixel
    // blue comes first.
    uint8_t* topLeft = pixels + static_cast<size_t>(height - 1) * row;
    topLeft[0] = b;
    topLeft[1] = g;
    topLeft[2] = r;
    // The caller takes over the handle: WritePng wraps it in a DibPtr, and the tests pass it on to
    // SetBitmap.
    return dib;
}

// Returns nothing because ASSERT_EQ needs a void function. A failed assertion ends just this
// helper, and the calling test goes on.
void WritePng(const std::string& path, int width, int height, const CPngTextList& texts,
              unsigned char r = 0x11, unsigned char g = 0x22, unsigned char b = 0x33)
{
    DibPtr dib(MakePicture(width, height, r, g, b));
    ASSERT_EQ(WritePngFile(path.c_str(), dib.get(), &texts), 1);
}

CPngTextList Texts(std::vector<std::pair<std::string, std::string>> entries)
{
    CPngTextList list;
    for (auto& [key, text] : entries) {
        list.keys.push_back(key);
        list.texts.push_back(text);
    }
    return list;
}

// The handler is a plain function without a context, so the ids are collected in a global that the
// test clears before use.
std::vector<UINT> g_messages;
void RecordMessage(UINT id)
{
    g_messages.push_back(id);
}

DocBytes Le32(std::uint32_t v)
{
    return {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v >> 16),
            static_cast<unsigned char>(v >> 24)};
}

DocBytes Str(const std::string& s)
{
    DocBytes out{static_cast<unsigned char>(s.size())};
    out.insert(out.end(), s.begin(), s.end());
    return out;
}

} // namespace

TEST(PngFile, LoadsPicturesAndTextsKeepingAtMost24Pixels)
{
    StorageDir dir;
    const std::string big = dir.File("big.png");
    WritePng(big, 48, 32, Texts({{"Title", "Conveyor"}, {"Author", "line 2"}}));
    const std::string small = dir.File("small.png");
    WritePng(small, 16, 16, Texts({}), 0xAB, 0xCD, 0xEF);

    CPngFile picture;
    EXPECT_EQ(picture.GetBitmap(), nullptr);
    EXPECT_EQ(picture.GetCornerColour(), 0u);
    ASSERT_TRUE(picture.LoadFromFile(big.c_str()));
    ASSERT_NE(picture.GetBitmap(), nullptr);
    // Both sides are limited on their own, so 48 by 32 becomes 24 by 24 and the proportions are
    // lost. The 16 by 16 picture below is not enlarged.
    EXPECT_EQ(DibWidth(picture.GetBitmap()), 24);
    EXPECT_EQ(DibHeight(picture.GetBitmap()), 24);
    EXPECT_EQ(DibBitCount(picture.GetBitmap()), 24);
    // The colour is exact although the neighbouring pixels are grey, so shrinking has not blended
    // them into the corner value.
    EXPECT_EQ(picture.GetCornerColour(), 0x00332211u); // red in the low byte
    ASSERT_EQ(picture.GetEntryCount(), 2);
    EXPECT_EQ(std::string(picture.GetKey(0)), "Title");
    // GetKey counts entries by position, while GetText takes a text type: 0 is Author and 1 is
    // Title, whatever order the file has them in.
    EXPECT_EQ(std::string(picture.GetText(1)), "Conveyor");
    EXPECT_EQ(std::string(picture.GetText(0)), "line 2");

    ASSERT_TRUE(picture.LoadFromFile(small.c_str()));
    EXPECT_EQ(DibWidth(picture.GetBitmap()), 16);
    EXPECT_EQ(DibHeight(picture.GetBitmap()), 16);
    EXPECT_EQ(picture.GetCornerColour(), 0x00EFCDABu);
    EXPECT_EQ(picture.GetEntryCount(), 0);
}

TEST(PngFile, AFailedLoadKeepsThePictureAndEntries)
{
    StorageDir dir;
    const std::string good = dir.File("good.png");
    WritePng(good, 20, 10, Texts({{"Comment", "keep me"}}));
    const std::string garbage = dir.File("garbage.png");
    std::ofstream(garbage, std::ios::binary) << "\x89PNG\r\n\x1a\n but nothing after";
    const std::string truncated = dir.File("truncated.bmp");
    std::ofstream(truncated, std::ios::binary) << "BM\x10\x00";

    CPngFile picture;
    ASSERT_TRUE(picture.LoadFromFile(good.c_str()));
    const DWORD corner = picture.GetCornerColour();
    for (const std::string& bad : {garbage, truncated, dir.File("missing.png"), dir.Path()}) {
        SCOPED_TRACE(bad);
        // The new file has to be read successfully before the old state is replaced; otherwise one
        // of these four inputs would leave the object empty or half changed. The last of them is a
        // folder.
        EXPECT_FALSE(picture.LoadFromFile(bad.c_str()));
        ASSERT_NE(picture.GetBitmap(), nullptr);
        EXPECT_EQ(DibWidth(picture.GetBitmap()), 20);
        EXPECT_EQ(picture.GetCornerColour(), corner);
        EXPECT_EQ(std::string(picture.GetText(9)), "keep me");
    }
}

TEST(PngFile, TextEntriesByType)
{
    CPngFile picture;
    EXPECT_EQ(std::string(picture.GetText(12)), "");
    picture.SetText(1, "Oven");
    picture.SetText(12, "http://example.invalid/");
    picture.SetText(1, "Kiln");
    ASSERT_EQ(picture.GetEntryCount(), 2);
    EXPECT_EQ(std::string(picture.GetKey(1)), "URL");
    EXPECT_EQ(std::string(picture.GetText(12)), "http://example.invalid/");
    EXPECT_EQ(std::string(picture.GetText(1)), "Kiln");
    EXPECT_EQ(std::string(CPngFile::KeywordOf(3)), "Creation Time");
    EXPECT_EQ(std::string(CPngFile::KeywordOf(11)), "E-Mail");
    EXPECT_EQ(std::string(CPngFile::KeywordOf(13)), "");

    // A new picture drops the text entries, so texts have to be set after SetBitmap, as the code
    // below does. The name is not affected and may come first.
    picture.SetBitmap(MakePicture(30, 40, 1, 2, 3));
    EXPECT_EQ(picture.GetEntryCount(), 0);
    EXPECT_EQ(DibWidth(picture.GetBitmap()), 24);
    EXPECT_EQ(DibHeight(picture.GetBitmap()), 24);
    EXPECT_EQ(picture.GetCornerColour(), 0x00030201u);
    picture.SetBitmap(nullptr);
    EXPECT_EQ(picture.GetBitmap(), nullptr);
    EXPECT_EQ(picture.GetCornerColour(), CPngFile::kNoPictureColour);

    CPngFile source;
    source.SetName("fan");
    source.SetBitmap(MakePicture(8, 8));
    source.SetText(9, "note");
    CPngFile copy;
    // The copy must get a picture of its own: with one shared handle, replacing the picture in
    // either object would affect the other.
    copy = source;
    EXPECT_EQ(std::string(copy.GetName()), "fan");
    ASSERT_NE(copy.GetBitmap(), nullptr);
    EXPECT_NE(copy.GetBitmap(), source.GetBitmap());
    EXPECT_EQ(copy.GetCornerColour(), source.GetCornerColour());
    EXPECT_EQ(std::string(copy.GetText(9)), "note");
}

TEST(PngFile, SavesPngFilesOnlyWithAPicture)
{
    StorageDir dir;
    CPngFile picture;
    const std::string none = dir.File("none.png");
    EXPECT_EQ(picture.SaveToFile(none.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(none));

    picture.SetBitmap(MakePicture(12, 6, 9, 8, 7));
    picture.SetText(0, "me");
    picture.SetText(2, "a fan");
    const std::string file = dir.File("saved.png");
    ASSERT_EQ(picture.SaveToFile(file.c_str()), 1);

    CPngFile back;
    ASSERT_TRUE(back.LoadFromFile(file.c_str()));
    EXPECT_EQ(DibWidth(back.GetBitmap()), 12);
    EXPECT_EQ(DibHeight(back.GetBitmap()), 6);
    EXPECT_EQ(back.GetCornerColour(), 0x00070809u);
    ASSERT_EQ(back.GetEntryCount(), 2);
    EXPECT_EQ(std::string(back.GetKey(0)), "Author");
    EXPECT_EQ(std::string(back.GetText(2)), "a fan");
}

TEST(PngFile, StoredFormWithAndWithoutPicture)
{
    StorageDir dir;
    const std::string file = dir.File("mimic.ovn");
    CPngFile with;
    with.SetName("heater");
    with.SetBitmap(MakePicture(4, 2, 0x10, 0x20, 0x30));
    with.SetText(1, "Heater");
    CPngFile without;
    without.SetText(9, "no picture");
    {
        CVekStore store(file.c_str());
        ASSERT_EQ(store.Create(), 1);
        ASSERT_EQ(store.WriteObject(&with, nullptr, "With"), 1);
        ASSERT_EQ(store.WriteObject(&without, nullptr, "Without"), 1);
        ASSERT_EQ(store.Close(), 1);
    }
    // After the class record come the name, the corner colour, 1 or 0 for having a picture, and
    // the number of entries. In each entry the text stands before its key. Red is the low byte, so
    // the colour lies on disk as 10 20 30 00.
    EXPECT_EQ(PlainStream(file, "With\\ClassData"),
              Concat({ClassRecordBytes(1, "CPngFile"), Str("heater"), Le32(0x00302010), Le32(1), Le32(1),
                      Str("Heater"), Str("Title")}));
    EXPECT_EQ(PlainStream(file, "Without\\ClassData"),
              Concat({ClassRecordBytes(1, "CPngFile"), Str(""), Le32(0), Le32(0), Le32(1),
                      Str("no picture"), Str("Comment")}));
    const DocBytes bmp = PlainStream(file, "With\\MimicImage\\BMPImage");
    // 14 bytes of file header and 40 of info header make 54; the pixels follow, here two rows of
    // 12 bytes.
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    {
        CStructuredStorage root(file.c_str(), CStructuredStorage::modeRead);
        std::unique_ptr<CXStringArray> list(root.ListElements(nullptr, "Without"));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetSize(), 1); // only ClassData, no "MimicImage"
    }

    CVekStore store(file.c_str());
    ASSERT_NE(store.Open(0), 0);
    CPngFile back;
    ASSERT_EQ(store.ReadObject(&back, nullptr, "With"), 1);
    EXPECT_EQ(std::string(back.GetName()), "heater");
    ASSERT_NE(back.GetBitmap(), nullptr);
    EXPECT_EQ(DibWidth(back.GetBitmap()), 4);
    EXPECT_EQ(DibHeight(back.GetBitmap()), 2);
    EXPECT_EQ(back.GetCornerColour(), 0x00302010u);
    EXPECT_EQ(std::string(back.GetText(1)), "Heater");
    // The same object is read into again, so the heater picture has to go although this record
    // brings none to replace it.
    ASSERT_EQ(store.ReadObject(&back, nullptr, "Without"), 1);
    EXPECT_EQ(back.GetBitmap(), nullptr);
    EXPECT_EQ(std::string(back.GetText(9)), "no picture");
}

TEST(PngFile, DamagedStoredPicturesAndRecords)
{
    StorageDir dir;
    const std::string file = dir.File("damaged.ovn");
    {
        CStructuredStorage root(file.c_str(), CStructuredStorage::modeCreate);
        PutPlainStream(root, "VtlVersion", DocBytes{0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x14, 0x40});
        ASSERT_EQ(root.CreatePath("BadImage\\MimicImage"), 1);
        ASSERT_EQ(root.CreatePath("NoImage"), 1);
        ASSERT_EQ(root.CreatePath("Cut"), 1);
        ASSERT_EQ(root.CreatePath("HugeCount"), 1);
        // The final 1 claims that a picture exists; BadImage then has a broken one and NoImage
        // none at all.
        const DocBytes head = Concat({ClassRecordBytes(1, "CPngFile"), Str("x"), Le32(5), Le32(1)});
        {
            CStructuredStorage s("BadImage", &root);
            PutPlainStream(s, "ClassData", Concat({head, Le32(1), Str("t"), Str("Title")}));
            CStructuredStorage image("BadImage\\MimicImage", &root);
            PutPlainStream(image, "BMPImage", DocBytes{'B', 'M', 1, 2, 3});
        }
        {
            CStructuredStorage s("NoImage", &root);
            PutPlainStream(s, "ClassData", Concat({head, Le32(0)}));
        }
        {
            CStructuredStorage s("Cut", &root);
            PutPlainStream(s, "ClassData", Concat({head, Le32(2), Str("t")}));
        }
        {
            CStructuredStorage s("HugeCount", &root);
            PutPlainStream(s, "ClassData", Concat({head, Le32(0x7FFFFFFF)}));
        }
        ASSERT_EQ(root.Close(), 1);
    }
    CVekStore store(file.c_str());
    ASSERT_NE(store.Open(0), 0);
    CPngFile picture;
    // An old picture is put in first, so that the null pointer below proves that the read
    // discarded it.
    picture.SetBitmap(MakePicture(3, 3));
    // An unusable picture costs only the picture: the read succeeds and the texts are kept. Damage
    // to the record itself, a cut entry or an impossible count, makes the read fail.
    ASSERT_EQ(store.ReadObject(&picture, nullptr, "BadImage"), 1);
    EXPECT_EQ(picture.GetBitmap(), nullptr);
    EXPECT_EQ(std::string(picture.GetText(1)), "t");
    ASSERT_EQ(store.ReadObject(&picture, nullptr, "NoImage"), 1);
    EXPECT_EQ(picture.GetBitmap(), nullptr);
    EXPECT_EQ(store.ReadObject(&picture, nullptr, "Cut"), 0);
    EXPECT_EQ(store.GetLastError(), static_cast<LONG>(0x8702000B));
    EXPECT_EQ(store.ReadObject(&picture, nullptr, "HugeCount"), 0);
}

TEST(BitmapFile, PathLengthAndWherePicturesAreLookedUp)
{
    StorageDir dir;
    g_messages.clear();
    SetFileMessageHandler(&RecordMessage);

    // Exactly 128 characters reads; 129 is refused with a message.
    std::string at128 = dir.Path() + "/";
    // Fills up to the limit and leaves 4 characters for the extension. The folder path has to be
    // shorter than 124 characters, because the unsigned subtraction would otherwise wrap round.
    at128 += std::string(128 - at128.size() - 4, 'p') + ".png";
    ASSERT_EQ(at128.size(), 128u);
    WritePng(at128, 4, 4, Texts({{"Title", "ok"}}));
    const std::string at129 = at128.substr(0, at128.size() - 4) + "q.png";
    WritePng(at129, 4, 4, Texts({}));

    CPngTextList texts;
    DibPtr read(LoadBitmapFile(at128.c_str(), &texts, TRUE));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(texts.texts, std::vector<std::string>{"ok"});
    EXPECT_TRUE(g_messages.empty());
    EXPECT_EQ(LoadBitmapFile(at129.c_str(), nullptr, TRUE), nullptr);
    EXPECT_EQ(g_messages, std::vector<UINT>{IDS_PICTURE_PATH_TOO_LONG});
    // The last argument decides only about the message: the path is refused again, but the number
    // of messages stays at 1.
    EXPECT_EQ(LoadBitmapFile(at129.c_str(), nullptr, FALSE), nullptr);
    EXPECT_EQ(g_messages.size(), 1u);
    SetFileMessageHandler(nullptr);

    // A bare name is looked up only in the configured folders, never in the
    // current directory; a folder of the same name is not a picture.
    std::filesystem::create_directories(dir.File("pictures"));
    std::filesystem::create_directories(dir.File("cwd/fan.png"));
    WritePng(dir.File("pictures/fan.png"), 6, 6, Texts({}));
    WritePng(dir.File("cwd/heater.png"), 6, 6, Texts({}));
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(dir.File("cwd"));
    SetPictureFolders({});
    EXPECT_EQ(LoadBitmapFile("heater.png", nullptr, FALSE), nullptr);
    EXPECT_EQ(LoadBitmapFile("fan.png", nullptr, FALSE), nullptr);
    // The folder cwd is searched first and holds a directory named fan.png, which must be passed
    // over for the file in pictures.
    SetPictureFolders({CString(dir.File("cwd").c_str()), CString(dir.File("pictures").c_str())});
    DibPtr fan(LoadBitmapFile("fan.png", nullptr, FALSE));
    EXPECT_NE(fan, nullptr);
    EXPECT_EQ(std::string(ResolvePictureFile("fan.png")), dir.File("pictures/fan.png"));
    EXPECT_EQ(std::string(ResolvePictureFile("sub/fan.png")), "");
    // Seen from cwd that file does exist; it is still not found, because a name with a folder part
    // is not looked up in the configured folders.
    EXPECT_EQ(std::string(ResolvePictureFile("../pictures/fan.png")), "");
    // The current directory and the picture folders belong to the whole process and would
    // otherwise change what later tests find.
    std::filesystem::current_path(before);
    SetPictureFolders({});
}

}  // namespace png_file_test
