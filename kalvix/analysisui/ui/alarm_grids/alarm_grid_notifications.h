// The notifications of an alarm grid handed back to the grid by the page
// that holds it: the settings pages of the analysis view and the process
// sheet's analysis pages connect them alike.
#pragma once

#include <functional>

class CAlarmGrid;
class QObject;

namespace kalvix::settings {

// The columns a page's alarm grid forwards its notifications on.
struct SAlarmGridColumns
{
    int check;
    int type;
    int probe;
};
// The alarm grid's notifications handed back to it: a click on the check
// box of a row, a click on an editable probe cell, a type chosen while the
// custom list is shown (the page answers the columns and the list mode at
// the time of the notification); a type chosen calls typeChanged (the
// grid's own answer when empty).
void ForwardAlarmGridNotifications(QObject* receiver, CAlarmGrid* grid,
                                   std::function<SAlarmGridColumns()> columns, std::function<bool()> customList,
                                   std::function<void()> typeChanged = {});

} // namespace kalvix::settings
