// The messages the units formatter and the imports below the windows give
// (a date that does not fit the short date picture, an infrared file that
// cannot be read), shown in the program's message box.
#pragma once

// Registers the message box for the process (the application at start).
void InstallFormatterMessageBox();
// Messages are dropped again (the application at exit).
void RemoveFormatterMessageBox();
