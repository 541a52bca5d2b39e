/*
 * Builds the whole expected text in the order the check works: device information, flash state,
 * root listing, Logger folder, then the files. The fixed part is one long literal with the logger
 * type spliced in, and two loops append a line for each file read. The parts depend on each other,
 * so a change to the simulated folders has to be carried through the listings, the folder count,
 * the warnings and the loops.
 */
#pragma once
// What the file-system check writes after its dated header for the logger
// file system the checks' tests set up: a root listing of the folders
// Logger, Run00, Run01 and Run03, a Logger folder without "Stats", and every
// file of those folders read.

#include <string>

inline std::string SoundFileSystemReport(const std::string& loggerTypeName)
{
    // A command line ends in a bare carriage return with its answer directly after it, while the
    // other lines end in CR LF; a comparison of the full text depends on that difference.
    std::string report = "Checking the logger's file system.\r\n"
                         "Connecting to logger...\r\n"
                         "Logger is " + loggerTypeName + ".\r\n"
                         "Putting the logger into CLI mode.\r\n"
                         "Reading flash information.\r\n"
                         "flashInfo -i \r"
                         "NAND flash device information\r\n\r\n"
                         "Size 128 MB\r\n\r\n"
                         "CLI:\r\n"
                         "Reading flash status information.\r\n"
                         "flashInfo -s \r"
                         "Blocks: 1024 good, 0 bad\r\n\r\n"
                         "CLI:\r\n"
                         "Reading the directory structure.\r\n"
                         "dir \r"
                         "  <DIR>  Logger\r\n\r\n"
                         "  <DIR>  Run00\r\n\r\n"
                         "  <DIR>  Run01\r\n\r\n"
                         "  <DIR>  Run03\r\n\r\n"
                         "CLI:\r\n"
                         "3 Run folder(s) present.\r\n"
                         "Checking the contents of the Logger Directory.\r\n"
                         "dir /Logger \r"
                         "Events 120\r\n\r\n"
                         "RunStates 40\r\n\r\n"
                         "Config 10\r\n\r\n"
                         "State 4\r\n\r\n"
                         "CLI:\r\n"
                         "WARNING: Not all files are present in the Logger directory.\r\n"
                         "WARNING: The file 'Stats' is not in the Logger directory.\r\n"
                         "Exiting CLI mode.\r\n"
                         "Checking files in the Logger folder\r\n";
    // These are the four names of the Logger listing above; Stats is missing there, so it gets a
    // warning and no read line.
    for (const char* file : {"Events", "RunStates", "Config", "State"})
        report += std::string("Reading the file /Logger/") + file + "\r\n";
    report += "Checking the contents of the Run Directories.\r\n";
    // The folder is the outer loop, so all four files of Run00 come before those of Run01, twelve
    // lines in all. The numbering has a gap at Run02, which matches the count of 3 folders above.
    for (const char* run : {"/Run00/", "/Run01/", "/Run03/"})
        for (const char* file : {"Events", "LogProbes", "PhyProbes", "Thumbnail.csv"})
            report += std::string("Reading the file ") + run + file + "\r\n";
    // The closing verdict is still OK although the text holds two warnings about the missing file.
    return report + "\r\nFinished Checking the logger's file system.\r\nFile System OK\r\n";
}
