// Helpers shared by the compound-file tests.
#pragma once

#include "platform/storage/compound_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class TempDir
{
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kalvix-stg-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        m_path = mkdtemp(buffer.data());
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    const std::string& Path() const { return m_path; }
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(m_path))
            names.push_back(e.path().filename().string());
        return names;
    }

private:
    std::string m_path;
};

inline std::vector<std::uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Deterministic test content: byte i of a stream of the given seed.
inline std::vector<std::uint8_t> Pattern(std::size_t size, unsigned seed)
{
    std::vector<std::uint8_t> out(size);
    std::uint32_t x = seed * 2654435761u + 1;
    for (auto& b : out) {
        x = x * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(x >> 16);
    }
    return out;
}

// A small compound file laid out by hand after the format's public
// description (version 3, 512-byte sectors): the root holds a storage "Zones"
// with a 10-byte stream "Zone0" (kept in the mini stream) and a 4096-byte
// stream "ClassData" (kept in ordinary sectors).
std::vector<std::uint8_t> HandMadeCompoundFile();

constexpr std::uint32_t kRW = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr std::uint32_t kRead = STGM_READ | STGM_SHARE_EXCLUSIVE;
constexpr std::uint32_t kCreate = STGM_CREATE | kRW;

// One reference to a storage or stream, released at the end of the scope;
// Close gives it up early and returns what releasing it reported.
template <class T>
struct Ref
{
    T* p = nullptr;
    ~Ref()
    {
        if (p)
            p->Release();
    }
    T* operator->() const { return p; }
    StgStatus Close()
    {
        T* q = p;
        p = nullptr;
        return q->ReleaseChecked();
    }
};
using StorageRef = Ref<CCompoundStorage>;
using StreamRef = Ref<CCompoundStream>;

inline void PutStream(CCompoundStorage* storage, const char* name, const std::vector<std::uint8_t>& bytes)
{
    StreamRef s;
    ASSERT_EQ(storage->CreateStream(name, kCreate, &s.p), STG_S_OK) << name;
    std::uint32_t written = 0;
    ASSERT_EQ(s->Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &written), STG_S_OK);
    ASSERT_EQ(written, bytes.size());
}

inline std::vector<std::uint8_t> GetStream(CCompoundStorage* storage, const char* name)
{
    StreamRef s;
    EXPECT_EQ(storage->OpenStream(name, kRead, &s.p), STG_S_OK) << name;
    if (!s.p)
        return {};
    StgStat stat;
    EXPECT_EQ(s->Stat(&stat), STG_S_OK);
    std::vector<std::uint8_t> bytes(stat.size);
    std::uint32_t read = 0;
    EXPECT_EQ(s->Read(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &read), STG_S_OK);
    EXPECT_EQ(read, bytes.size());
    return bytes;
}

inline std::vector<std::string> List(CCompoundStorage* storage)
{
    std::vector<std::string> names;
    CCompoundEnum* walker = nullptr;
    EXPECT_EQ(storage->EnumElements(&walker), STG_S_OK);
    StgStat stat;
    while (walker && walker->Next(&stat) == STG_S_OK)
        names.push_back((stat.type == STGTY_STORAGE ? "d," : "f,") + stat.name);
    if (walker)
        walker->Release();
    return names;
}

inline std::string Hex(const std::vector<std::uint8_t>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (auto b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

inline std::string RunCommand(const std::string& command, int* status)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        *status = -1;
        return output;
    }
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    *status = pclose(pipe);
    return output;
}
