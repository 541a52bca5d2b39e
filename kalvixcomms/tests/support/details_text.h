#pragma once
// The 99 characters of a logger details answer, from the fields the tests
// vary.

#include <cstdio>
#include <string>

struct SDetailsText {
    int type = 16;
    int serial = 123456;
    int versionMajor = 4;
    int versionMinor = 4;
    int firmwareMajor = 1;
    int firmwareMinor = 40;
    unsigned options = 0x1FFD;
    int boardCount = 1;
    int boardTypes[4] = {2, 127, 127, 127};
    int boardProbes[4] = {12, 0, 0, 0};
    unsigned optionByte = 0x20;
    int maxTemperature = 3000;
    const char* modes = "NTME";
    int modeFlag = 0;

    std::string Text() const
    {
        char text[128];
        int n = std::snprintf(text, sizeof text, "%05d%06d%02d.%02d%02d.%02d", type, serial, versionMajor,
                              versionMinor, firmwareMajor, firmwareMinor);
        for (int k = 0; k < 5; ++k)
            n += std::snprintf(text + n, sizeof text - n, "%02d.%02d", k, k + 1);
        n += std::snprintf(text + n, sizeof text - n, "%04X%d%03d", options, boardCount, 5);
        for (int t : boardTypes)
            n += std::snprintf(text + n, sizeof text - n, "%03d", t);
        for (int p : boardProbes)
            n += std::snprintf(text + n, sizeof text - n, "%02d", p);
        n += std::snprintf(text + n, sizeof text - n, "%02X%05d%s000000%07d%d", optionByte, maxTemperature, modes,
                           1000, modeFlag);
        return std::string(text, static_cast<size_t>(n));
    }
};
