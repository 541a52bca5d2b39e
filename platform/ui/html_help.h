// The help viewer: shows a topic of the program's help, kept as HTML pages in
// the folder of the help file (the file itself need not exist: its name only
// says which folder and language), in one help window of the program's own.
// A topic is a page of that folder ("about.html", "start.html#probes",
// "Troubleshooting\Logger_Comms_Problems.htm"); no topic shows the start
// page, "index.html". The folder's "contents.html" is shown beside every page
// (its links open in the page), and a find bar finds text in the page. A page
// that is not there is said in a message box naming the file, and nothing
// else opens.
#pragma once

#include <string>

class QWidget;

namespace kalvix::ui {

// The page a topic of a help file is shown from; empty when it is not there.
std::string HelpTopicPage(const std::string& helpFile, const std::string& topic);

// Shows the topic (paths as the program keeps them); false, after the message, when its page is
// not there.
bool ShowHelpTopic(const std::string& helpFile, const std::string& topic, QWidget* owner = nullptr);

// The help window, once one was shown (for the program's own checks).
QWidget* GetHelpWindow();

} // namespace kalvix::ui
