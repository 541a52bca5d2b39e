#pragma once
// The generated board of the board benchmarks: an IDF 3.0 pair of a
// 300 x 200 mm board with 400 components on both sides and 60 drilled holes
// (3876 nodes at 4 mm).

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

// The path stem of a benchmark's generated board files: in the folder of
// the option --dir (default: the temporary folder), named after the
// benchmark and the process.
inline std::string BenchBoardStem(int argc, char** argv, const char* name)
{
    std::string dir = std::filesystem::temp_directory_path().string();
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--dir") == 0)
            dir = argv[i + 1];
    return dir + "/" + name + "_" + std::to_string(::getpid());
}

inline void WriteBenchBoard(const std::string& board, const std::string& library)
{
    std::ofstream out(board, std::ios::binary);
    out << ".HEADER\r\nBOARD_FILE 3.0 \"Bench CAD\" 2026/12/01.10:00:00 1\r\nbench MM\r\n.END_HEADER\r\n";
    out << ".BOARD_OUTLINE MCAD\r\n1.6\r\n0 0 0 0\r\n0 300 0 0\r\n0 300 200 0\r\n0 0 200 0\r\n0 0 0 0\r\n"
           ".END_BOARD_OUTLINE\r\n";
    out << ".DRILLED_HOLES\r\n";
    for (int i = 0; i < 60; ++i)
        out << "3.2 " << 10 + (i % 10) * 28 << " " << 5 + (i / 10) * 38 << " PTH BOARD MTG MCAD\r\n";
    out << ".END_DRILLED_HOLES\r\n.PLACEMENT\r\n";
    const char* packages[] = {"SOIC8", "SOT23", "CAP0805", "QFP64"};
    for (int i = 0; i < 400; ++i)
    {
        const double x = 8 + (i % 25) * 11.5;
        const double y = 12 + (i / 25) * 11.5;
        out << packages[i % 4] << " P" << i % 4 << " U" << i << "\r\n";
        out << x << " " << y << " 0 " << (i % 3) * 90 << " " << (i % 5 == 0 ? "BOTTOM" : "TOP") << " PLACED\r\n";
    }
    out << ".END_PLACEMENT\r\n";

    std::ofstream lib(library, std::ios::binary);
    lib << ".HEADER\r\nLIBRARY_FILE 3.0 \"Bench CAD\" 2026/12/01.10:00:00 1\r\n.END_HEADER\r\n";
    const double sizes[][3] = {{5, 4, 1.75}, {3, 1.4, 1.1}, {2, 1.3, 1.25}, {10, 10, 1.6}};
    for (int k = 0; k < 4; ++k)
    {
        const double x = sizes[k][0] / 2;
        const double y = sizes[k][1] / 2;
        lib << ".ELECTRICAL\r\n" << packages[k] << " P" << k << " MM " << sizes[k][2] << "\r\n";
        lib << "0 " << -x << " " << -y << " 0\r\n0 " << x << " " << -y << " 0\r\n0 " << x << " " << y << " 0\r\n0 "
            << -x << " " << y << " 0\r\n0 " << -x << " " << -y << " 0\r\n.END_ELECTRICAL\r\n";
    }
}

