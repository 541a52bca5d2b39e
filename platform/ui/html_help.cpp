#include "platform/ui/html_help.h"

#include "platform/afx/afxstring.h"
#include "platform/afx/system_path.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace kalvix::ui {

namespace {

constexpr const char* kContentsPage = "index.html";

class CHelpWindow : public QDialog
{
public:
    CHelpWindow()
    {
        setObjectName(QStringLiteral("HelpWindow"));
        setWindowTitle(ToQString(GetApplicationCaption()) + QStringLiteral(" Help"));
        auto* layout = new QVBoxLayout(this);
        m_browser = new QTextBrowser(this);
        m_browser->setObjectName(QStringLiteral("HelpBrowser"));
        m_browser->setOpenExternalLinks(true);
        layout->addWidget(m_browser);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
        QPushButton* contents = buttons->addButton(QStringLiteral("&Contents"), QDialogButtonBox::ActionRole);
        connect(contents, &QPushButton::clicked, this, [this] { m_browser->setSource(m_contents); });
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
        layout->addWidget(buttons);
        connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
            const QString title = m_browser->documentTitle();
            setWindowTitle(title.isEmpty() ? ToQString(GetApplicationCaption()) + QStringLiteral(" Help") : title);
        });
        resize(720, 560);
    }

    void Show(const QUrl& page, const QUrl& contents)
    {
        m_contents = contents;
        m_browser->setSource(page);
        if (!isVisible()) {
            // On the screen the program is on, wholly.
            const QWidget* main = QApplication::activeWindow();
            QScreen* screen = main != nullptr && main->screen() != nullptr ? main->screen() : QGuiApplication::primaryScreen();
            if (screen != nullptr) {
                const QRect room = screen->availableGeometry();
                resize(size().boundedTo(room.size()));
                move(room.center() - rect().center());
            }
        }
        show();
        raise();
        activateWindow();
    }

private:
    QTextBrowser* m_browser = nullptr;
    QUrl m_contents;
};

QPointer<CHelpWindow>& Window()
{
    static QPointer<CHelpWindow> window;
    return window;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// "page.html#part" -> page and fragment; a compiled help file's
// "file.chm::/page.html" form names the page after the "::/".
void SplitTopic(std::string topic, std::string& page, std::string& fragment)
{
    const size_t inside = topic.find("::/");
    if (inside != std::string::npos)
        topic = topic.substr(inside + 3);
    const size_t hash = topic.find('#');
    page = topic.substr(0, hash);
    fragment = hash == std::string::npos ? std::string() : topic.substr(hash + 1);
    while (!page.empty() && page.front() == '/')
        page.erase(page.begin());
}

} // namespace

std::string HelpTopicPage(const std::string& helpFile, const std::string& topic)
{
    std::string page;
    std::string fragment;
    SplitTopic(topic, page, fragment);
    if (page.empty())
        page = kContentsPage;
    // A topic names a page of the help folder, never a place outside it.
    if (page.find("..") != std::string::npos)
        return std::string();
    const std::string path = FolderOf(helpFile) + "/" + page;
    const QFileInfo info(QString::fromStdString(kalvix::afx::ToSystemPath(path)));
    return info.isFile() && info.isReadable() ? path : std::string();
}

bool ShowHelpTopic(const std::string& helpFile, const std::string& topic, QWidget* owner)
{
    const std::string path = HelpTopicPage(helpFile, topic);
    if (path.empty()) {
        std::string page;
        std::string fragment;
        SplitTopic(topic, page, fragment);
        const std::string missing = FolderOf(helpFile) + "/" + (page.empty() ? std::string(kContentsPage) : page);
        CString text;
        text.Format("The help page %s could not be found. Install the program's help, or choose its folder in the "
                    "options.",
                    missing.c_str());
        SMessageBoxRequest request;
        request.parent = owner;
        request.text = text;
        request.type = MB_OK | MB_ICONEXCLAMATION;
        ShowMessageBoxRequest(request);
        return false;
    }
    std::string page;
    std::string fragment;
    SplitTopic(topic, page, fragment);
    QUrl url = QUrl::fromLocalFile(QString::fromStdString(kalvix::afx::ToSystemPath(path)));
    if (!fragment.empty())
        url.setFragment(QString::fromStdString(fragment));
    const std::string contents = HelpTopicPage(helpFile, std::string());
    if (!Window())
        Window() = new CHelpWindow;
    Window()->Show(url, contents.empty() ? url : QUrl::fromLocalFile(QString::fromStdString(kalvix::afx::ToSystemPath(contents))));
    return true;
}

QWidget* GetHelpWindow()
{
    return Window();
}

} // namespace kalvix::ui
