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
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"

#include <cctype>
#include <fstream>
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

}  // namespace archive_bytes
