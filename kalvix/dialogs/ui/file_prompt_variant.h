#pragma once
// The installation's variant as the program's open dialogs use it: previews
// of process files list the oven, product and recipe (1, the default) or the
// process name, line speed and zone count (0). The application sets it at
// start-up from the installation profile ("Variant").

void SetFilePromptProcessDetails(int on);
int GetFilePromptProcessDetails();
