// The file a PDF report is written to: the name the user gave, or one made
// from the local time in the reports folder; and the check that a name the
// user typed names a file in the chosen folder.
#pragma once

#include <ctime>
#include <string>

// "PDF %Y-%m-%d %H-%M-%S.pdf" in the folder (a separator added when the
// folder does not end with one).
std::string MakeTimedPdfPath(const std::string& folder, const std::tm& localTime);
// The chosen name, or the timed one when it is empty.
std::string ResolvePdfPath(const std::string& chosen, const std::string& reportsFolder, const std::tm& localTime);
// False for a blank name and for one holding a folder separator or a
// character no file name may hold (control characters, < > : " | ? *).
bool IsPlainPdfFileName(const std::string& name);
// The folder part of a path ("" when it has none).
std::string PdfFolderOf(const std::string& path);
