#include "platform/ui/html_help.h"

#include "platform/afx/afxstring.h"
#include "platform/afx/system_path.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QApplication>
#include <QDialog>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

namespace kalvix::ui {

namespace {

constexpr const char* kContentsPage = "index.html";
// The contents shown beside every page, when the help has one.
constexpr const char* kContentsPane = "contents.html";

// The contents page beside the page shown; a find bar above them finds text
// in the page (Ctrl+F, F3 / Shift+F3 for the next and previous place).
class CHelpWindow : public QDialog
{
public:
    CHelpWindow()
    {
        setObjectName(QStringLiteral("HelpWindow"));
        setWindowTitle(ToQString(GetApplicationCaption()) + QStringLiteral(" Help"));
        auto* layout = new QVBoxLayout(this);
        auto* findRow = new QHBoxLayout;
        auto* findLabel = new QLabel(QStringLiteral("&Find:"), this);
        m_find = new QLineEdit(this);
        m_find->setObjectName(QStringLiteral("HelpFind"));
        m_find->setClearButtonEnabled(true);
        findLabel->setBuddy(m_find);
        auto* previous = new QPushButton(QStringLiteral("&Previous"), this);
        auto* next = new QPushButton(QStringLiteral("&Next"), this);
        m_found = new QLabel(this);
        m_found->setObjectName(QStringLiteral("HelpFindResult"));
        findRow->addWidget(findLabel);
        findRow->addWidget(m_find, 1);
        findRow->addWidget(previous);
        findRow->addWidget(next);
        findRow->addWidget(m_found);
        layout->addLayout(findRow);

        auto* splitter = new QSplitter(Qt::Horizontal, this);
        m_contents = new QTextBrowser(splitter);
        m_contents->setObjectName(QStringLiteral("HelpContents"));
        m_contents->setOpenLinks(false);
        m_browser = new QTextBrowser(splitter);
        m_browser->setObjectName(QStringLiteral("HelpBrowser"));
        m_browser->setOpenExternalLinks(true);
        splitter->addWidget(m_contents);
        splitter->addWidget(m_browser);
        splitter->setStretchFactor(0, 1);
        splitter->setStretchFactor(1, 3);
        layout->addWidget(splitter, 1);
        // A link of the contents opens in the page beside it.
        connect(m_contents, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
            if (url.isLocalFile() || url.isRelative())
                m_browser->setSource(m_contents->source().resolved(url));
            else
                QDesktopServices::openUrl(url);
        });

        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
        QPushButton* back = buttons->addButton(QStringLiteral("&Back"), QDialogButtonBox::ActionRole);
        QPushButton* contents = buttons->addButton(QStringLiteral("&Contents"), QDialogButtonBox::ActionRole);
        connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
        connect(m_browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
        back->setEnabled(false);
        connect(contents, &QPushButton::clicked, this, [this] { m_browser->setSource(m_home); });
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
        layout->addWidget(buttons);

        // Enter in the find box finds the next place; no button of the
        // window takes it as its default (Previous would undo the step,
        // Close would close the window).
        for (QPushButton* button : findChildren<QPushButton*>()) {
            button->setAutoDefault(false);
            button->setDefault(false);
        }
        connect(m_find, &QLineEdit::returnPressed, this, [this] { Find(false); });
        connect(m_find, &QLineEdit::textChanged, this, [this] { m_found->clear(); });
        connect(next, &QPushButton::clicked, this, [this] { Find(false); });
        connect(previous, &QPushButton::clicked, this, [this] { Find(true); });
        auto* findKey = new QShortcut(QKeySequence::Find, this);
        connect(findKey, &QShortcut::activated, this, [this] {
            m_find->setFocus();
            m_find->selectAll();
        });
        auto* nextKey = new QShortcut(QKeySequence::FindNext, this);
        connect(nextKey, &QShortcut::activated, this, [this] { Find(false); });
        auto* previousKey = new QShortcut(QKeySequence::FindPrevious, this);
        connect(previousKey, &QShortcut::activated, this, [this] { Find(true); });

        connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
            const QString title = m_browser->documentTitle();
            setWindowTitle(title.isEmpty() ? ToQString(GetApplicationCaption()) + QStringLiteral(" Help") : title);
            m_found->clear();
        });
        resize(900, 600);
    }

    void Show(const QUrl& page, const QUrl& home, const QUrl& contents)
    {
        // Help asked for in a modal dialog belongs to that dialog: a window
        // of its own would be blocked by it, seen but not scrolled, found in
        // or closed. Help asked for outside one stands alone again.
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == this)
            modal = parentWidget();
        if (parentWidget() != modal) {
            const bool shown = isVisible();
            const QRect place = geometry();
            setParent(modal, windowFlags() | Qt::Dialog);
            if (shown)
                setGeometry(place);
        }
        m_home = home;
        if (contents.isEmpty())
            m_contents->hide();
        else {
            if (m_contents->source() != contents)
                m_contents->setSource(contents);
            m_contents->show();
        }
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
    // The next (or previous) place of the find text in the page, from the
    // selection on; past the end it starts again from the top, and text
    // that is nowhere in the page is said beside the box.
    void Find(bool backward)
    {
        const QString text = m_find->text();
        if (text.isEmpty())
            return;
        const QTextDocument::FindFlags flags = backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
        if (m_browser->find(text, flags)) {
            m_found->clear();
            return;
        }
        QTextCursor cursor = m_browser->textCursor();
        cursor.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
        m_browser->setTextCursor(cursor);
        if (m_browser->find(text, flags))
            m_found->setText(backward ? QStringLiteral("From the end") : QStringLiteral("From the top"));
        else
            m_found->setText(QStringLiteral("Not found"));
    }

    QTextBrowser* m_browser = nullptr;
    QTextBrowser* m_contents = nullptr;
    QLineEdit* m_find = nullptr;
    QLabel* m_found = nullptr;
    QUrl m_home;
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
    // Topics written for Windows name their folders with backslashes
    // ("Troubleshooting\Logger_Comms_Problems.htm").
    for (char& c : topic)
        if (c == '\\')
            c = '/';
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

namespace {

// A language pack's pages lie in a folder of their own ("de/") with their own
// contents and start page: the folder ("de/") of a page there, else empty.
std::string LanguageFolderOf(const std::string& helpFile, const std::string& page)
{
    const size_t slash = page.find('/');
    if (slash == std::string::npos)
        return std::string();
    const std::string folder = page.substr(0, slash + 1);
    return HelpTopicPage(helpFile, folder + kContentsPane).empty() ? std::string() : folder;
}

} // namespace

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
    // Beside a page, the contents of its language; Contents goes to its start page.
    const std::string language = LanguageFolderOf(helpFile, page);
    std::string home = HelpTopicPage(helpFile, language + kContentsPage);
    if (home.empty())
        home = HelpTopicPage(helpFile, std::string());
    const std::string pane = HelpTopicPage(helpFile, language + kContentsPane);
    auto local = [](const std::string& file) {
        return file.empty() ? QUrl() : QUrl::fromLocalFile(QString::fromStdString(kalvix::afx::ToSystemPath(file)));
    };
    if (!Window())
        Window() = new CHelpWindow;
    Window()->Show(url, home.empty() ? url : local(home), local(pane));
    return true;
}

QWidget* GetHelpWindow()
{
    return Window();
}

} // namespace kalvix::ui
