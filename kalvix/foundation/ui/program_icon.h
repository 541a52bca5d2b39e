// The program's icon: the one every window of the program carries (the
// application takes it at start-up; the dialogs that name their icon take
// it too). Drawn by the program at the usual icon sizes.
#pragma once

class QIcon;

namespace kalvix::ui {

QIcon ProgramIcon();

} // namespace kalvix::ui
