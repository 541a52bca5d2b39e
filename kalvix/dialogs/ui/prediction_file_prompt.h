// The window side of saving predictions: the save dialog that asks for a
// prediction file's path and the message box that shows a failure.
#pragma once

// Registers both for SavePredictionFile; Remove restores the earlier ones.
void InstallPredictionFilePrompts();
void RemovePredictionFilePrompts();
