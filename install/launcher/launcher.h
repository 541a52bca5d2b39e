#pragma once
// setup, the language launcher of the installation media: one picture
// button per language that "Setup.ini" [buttons] names, an exit code that
// tells the installation which language was chosen (100 + its place, 0
// for none, 128 more in test mode), and a hidden gesture for test mode.

#include <QPushButton>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QSettings;

// One language's picture button, drawn by itself.
class CSXButton : public QPushButton
{
    Q_OBJECT
public:
    CSXButton(int languageId, const QString& code, QWidget* parent);
    int LanguageId() const { return m_languageId; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_languageId;
    QPixmap m_picture;
};

// The client window: the header band and the grid of buttons.
class CChildView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kFirstLanguage = 133;
    static constexpr int kLanguages = 16;
    static constexpr int kHeaderHeight = 70;

    CChildView(const QString& setupIni, QWidget* parent = nullptr);
    // The created buttons in cell order.
    const std::vector<CSXButton*>& Buttons() const { return m_buttons; }
    bool IsTestMode() const { return m_testMode; }
    // The header text's font height for a band width (56 down by 2).
    static int HeaderFontHeight(int bandWidth, const QString& text);

signals:
    void LanguageChosen(int languageId);
    void TestModeEnabled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Layout();

    std::vector<CSXButton*> m_buttons;
    bool m_testMode = false;
};

class CLauncherFrame : public QWidget
{
    Q_OBJECT
public:
    explicit CLauncherFrame(const QString& setupIni, QWidget* parent = nullptr);
    CChildView* View() const { return m_view; }

private:
    CChildView* m_view;
};

class CLauncherApp
{
public:
    static constexpr int kNoLanguage = 115;

    // The display as the launcher sees it; tests replace it.
    struct SDisplay {
        QSize size;
        int colourBits = 24;
    };
    using DisplayProbe = std::function<SDisplay()>;

    explicit CLauncherApp(QString programFolder, DisplayProbe display = DisplayProbe());
    // False when the display is too small (after the message).
    bool InitInstance();
    int ExitInstance() const;
    CLauncherFrame* Frame() const { return m_frame.get(); }

    // The exit code of a language button id; kNoLanguage for none.
    static int ExitCodeOf(int languageId);

private:
    QString m_folder;
    DisplayProbe m_display;
    std::unique_ptr<CLauncherFrame> m_frame;
    int m_result = kNoLanguage;
    bool m_testMode = false;
};
