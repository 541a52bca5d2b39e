// DIBs read from and written to open file objects (for example a stream of a
// compound document).
#include "kalvix/foundation/pictures/dib.h"

#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"

namespace {

// The whole content of a file object, read from its start; false on error.
bool ReadAll(CFile* file, std::vector<uint8_t>& bytes)
{
    try {
        ULONGLONG length = file->GetLength();
        if (length > dib::kMaxImageBytes + (1u << 20))
            return false;
        file->SeekToBegin();
        bytes.resize(static_cast<size_t>(length));
        size_t done = 0;
        while (done < bytes.size()) {
            UINT n = file->Read(bytes.data() + done, static_cast<UINT>(bytes.size() - done));
            if (n == 0)
                break;
            done += n;
        }
        bytes.resize(done);
        return true;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

}  // namespace

HDIB LoadDibFromStream(CFile* file)
{
    if (!file)
        return nullptr;
    std::vector<uint8_t> bytes;
    if (!ReadAll(file, bytes))
        return nullptr;
    return LoadDibFromBuffer(bytes.data(), bytes.size(), nullptr, false);
}

int SaveDibToStream(CFile* file, HDIB dib)
{
    if (!file || !dib)
        return 0;
    std::vector<uint8_t> bytes = BmpBytesFromDib(dib);
    if (bytes.empty())
        return 0;
    try {
        file->SeekToBegin();
        file->Write(bytes.data(), static_cast<UINT>(bytes.size()));
        // No stale tail of an earlier, longer picture.
        if (file->GetLength() > bytes.size())
            file->SetLength(bytes.size());
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
    return 1;
}

int IsBmpFile(CFile* file)
{
    if (!file)
        return 0;
    uint8_t head[dib::kFileHeaderSize + 4];
    UINT got = 0;
    try {
        file->SeekToBegin();
        while (got < sizeof head) {
            UINT n = file->Read(head + got, static_cast<UINT>(sizeof head - got));
            if (n == 0)
                break;
            got += n;
        }
        file->SeekToBegin();
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
    return IsBmpBuffer(head, got) ? 1 : 0;
}
