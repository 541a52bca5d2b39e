// Reference records laid out by hand: annotated hex text files, one field a
// line, the bytes in file order and then a comment naming the field:
//
//     ff ff        # new class tag
//     39 00        # schema 57
//
// Everything from '#' to the end of a line is comment; bytes are pairs of hex
// digits, separated by blanks or written together ("ffff" is ff ff).
#pragma once

#include "kalvix/testing/archive_bytes.h"
#include "kalvix/testing/model_a_fixture.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

namespace archive_bytes {

// The bytes of a hex file; throws std::runtime_error naming the file and line
// of anything that is not a byte, and when the file cannot be opened.
inline Bytes ReadHexFile(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    Bytes bytes;
    std::string text;
    for (int lineNumber = 1; std::getline(in, text); ++lineNumber) {
        const std::size_t hash = text.find('#');
        std::istringstream fields(text.substr(0, hash));
        std::string token;
        while (fields >> token) {
            const bool hex = token.size() % 2 == 0 &&
                             token.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
            if (!hex)
                throw std::runtime_error(path + ":" + std::to_string(lineNumber) + ": not hex bytes: " + token);
            for (std::size_t i = 0; i < token.size(); i += 2)
                bytes.push_back(static_cast<std::uint8_t>(std::stoi(token.substr(i, 2), nullptr, 16)));
        }
    }
    return bytes;
}

// How reading a whole record from its bytes went.
enum class RecordRead { Whole, Threw, BytesLeft };

// Reads the record through its own Serialize from a loading archive over the
// bytes, then checks that the record took every byte: a reader that reads a
// field too few or too many leaves bytes over or runs past the end.
inline RecordRead ReadWholeRecord(const Bytes& bytes, CObject& record)
{
    CMemFile file;
    if (!bytes.empty())
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    try {
        record.Serialize(ar);
    } catch (CException* e) {
        e->Delete();
        return RecordRead::Threw;
    }
    try {
        BYTE extra = 0;
        ar >> extra;
    } catch (CException* e) {
        e->Delete();
        return RecordRead::Whole;
    }
    return RecordRead::BytesLeft;
}

namespace detail {

inline bool WriteStreamTree(CStructuredStorage& storage, const std::map<std::string, Bytes>& streams)
{
    std::map<std::string, std::map<std::string, Bytes>> children;
    for (const auto& [path, bytes] : streams) {
        const std::size_t slash = path.find('/');
        if (slash == std::string::npos) {
            if (!model_a::WriteStream(storage, path.c_str(), bytes))
                return false;
        } else {
            children[path.substr(0, slash)][path.substr(slash + 1)] = bytes;
        }
    }
    for (const auto& [name, inner] : children) {
        CStructuredStorage child(name.c_str(), &storage);
        if (!WriteStreamTree(child, inner))
            return false;
    }
    return true;
}

}  // namespace detail

// A new compound file made of reference files: each entry names a stream by
// its path below the root, sub-storages separated by '/' (for example
// "Record/Zones/Zone0"), and the hex file that holds its bytes. Throws
// std::runtime_error when a file cannot be read or the compound file written.
inline void WriteReferenceStorage(const std::string& file, const std::map<std::string, std::string>& hexFiles)
{
    std::map<std::string, Bytes> streams;
    for (const auto& [path, hex] : hexFiles)
        streams[path] = ReadHexFile(hex);
    CStructuredStorage root(file.c_str(), CStructuredStorage::modeCreate);
    const bool written = detail::WriteStreamTree(root, streams);
    if (root.Close() == 0 || !written)
        throw std::runtime_error("cannot write " + file);
}

}  // namespace archive_bytes
