// SIGTERM (the session ending, a service manager, kill) ends the program
// through its own end instead of killing it on the spot: every event loop
// that runs is left, modal dialogs and the program's own nested loops
// included, no new one starts, and main() goes on with the program's normal
// shutdown (options saved, servers stopped). Nothing asks the user; the files
// a live session keeps (its auto-save file) stay as they are.
#pragma once

namespace kalvix::ui {

// Installs the handler for SIGTERM; the request is handled on the thread of
// the application object, in its event loop. Call after the application
// object exists.
void InstallTerminationHandler();
// Puts SIGTERM back to its default (the program's end, and tests).
void RemoveTerminationHandler();

// True once an end was asked for, by the signal or RequestTermination.
bool IsTerminationRequested();
// What the signal does: every running event loop is left.
void RequestTermination();
// Forgets a request (tests): event loops run again.
void ClearTerminationRequest();

} // namespace kalvix::ui
