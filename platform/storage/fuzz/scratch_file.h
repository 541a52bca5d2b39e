// Fuzz targets that read their input from a path write each input to one
// scratch file, made at the first call and reused after.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace scratch_file {

// A new empty file under /tmp whose name starts with prefix.
inline std::string Make(const std::string& prefix)
{
    std::string path = "/tmp/" + prefix + "XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd >= 0)
        close(fd);
    return path;
}

// Replaces the file's contents with the bytes; false when it cannot be opened.
inline bool Write(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    return true;
}

} // namespace scratch_file
