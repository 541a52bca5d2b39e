#pragma once
// The output of a command line run by the shell (the programs of
// poppler-utils that read a test's PDF files back); empty when it cannot run.

#include <cstdio>
#include <string>

namespace kalvix::testing {

inline std::string CommandOutput(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

// What a check of a PDF's text says when none was read: a blank PDF, or no
// pdftotext to read it.
inline std::string NoPdfText(const std::string& pdf)
{
    return "no text read from " + pdf + " (a blank PDF, or no pdftotext: scripts/deps.sh installs poppler-utils)";
}

} // namespace kalvix::testing
