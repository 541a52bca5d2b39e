/*
 * Offers the given language codes as rows of flags or letters and writes the chosen code to the
 * options on OK. A row number indexes both the list and m_languages, so the two have to keep the
 * same order. With autoCancel set, a timer runs beside the dialog and ends it like Cancel, which
 * leaves the options untouched.
 */
#include "kalvix/app/ui/change_language_dlg.h"

#include "kalvix/app/language_codes.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/graph/ui/tools/timer.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>

CChangeLanguageDlg::CChangeLanguageDlg(const std::vector<int>& languages, int current, CGlobalOptions* options,
                                       bool autoCancel, QWidget* parent)
    : CDialog(IDD, parent), m_languages(languages), m_options(options)
{
    auto* layout = new QVBoxLayout(this);
    m_list = new QComboBox;
    // Each language shows its flag, the rows 60 pixels high; a flag that is
    // not installed leaves the language's letters in its place.
    QSize flagSize;
    for (int code : m_languages) {
        QImage flag;
        if (kalvix::ui::LoadBitmapResource(LanguageFlagBitmapId(code), flag) && !flag.isNull()) {
            // The first flag that loads fixes the icon size for the whole list; later flags do not
            // change it.
            if (!flagSize.isValid())
                flagSize = flag.size();
            m_list->addItem(QIcon(QPixmap::fromImage(flag)), QString());
        } else {
            m_list->addItem(kalvix::ui::ToQString(LanguageCodeToText(code)));
        }
        // Rows added before any flag has loaded get a width hint of 0; the height hint is 60 for
        // each row, with or without a flag.
        m_list->setItemData(m_list->count() - 1, QSize(flagSize.isValid() ? flagSize.width() : 0, kRowHeight),
                            Qt::SizeHintRole);
    }
    if (flagSize.isValid())
        m_list->setIconSize(flagSize);
    layout->addWidget(AddControl(m_list, IDC_LANGUAGES));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] {
        if (IAppServices* services = GetAppServices())
            services->ShowDialogHelp(IDD);
    });
    layout->addWidget(buttons);
    const auto inUse = std::find(m_languages.begin(), m_languages.end(), current);
    // A language in use that is not listed leaves no row selected (-1), and OnOK then stores
    // nothing.
    m_list->setCurrentIndex(inUse != m_languages.end() ? static_cast<int>(inUse - m_languages.begin()) : -1);
    if (autoCancel) {
        m_timer = std::make_unique<CTimer>();
        m_timer->CreateTimerWindow(this);
        // Two minutes without an answer end the choice.
        m_timer->SetCallback([this](const STimerTick&) {
            // The timer is stopped before the dialog ends, so that it cannot fire a second time
            // while the dialog is closing.
            m_timer->Stop();
            EndDialog(IDCANCEL);
            return 1;
        });
        m_timer->SetInterval(kAutoCancelMs);
        m_timer->Enable(TRUE);
    }
}

CChangeLanguageDlg::~CChangeLanguageDlg() = default;

QIcon CChangeLanguageDlg::GetFlagAt(int row) const
{
    return m_list->itemIcon(row);
}

int CChangeLanguageDlg::GetLanguageAt(int row) const
{
    // A row outside the list, such as -1 for no selection, gives kLanguageNone instead of reading
    // past the vector.
    return row >= 0 && row < static_cast<int>(m_languages.size()) ? m_languages[static_cast<size_t>(row)]
                                                                   : kLanguageNone;
}

int CChangeLanguageDlg::GetSelectedRow() const
{
    return m_list->currentIndex();
}

void CChangeLanguageDlg::SelectRow(int row)
{
    m_list->setCurrentIndex(row);
}

void CChangeLanguageDlg::OnOK()
{
    if (m_options == nullptr)
        return;
    if (GetSelectedRow() >= 0)
        m_options->SetCurrentlySelectedLanguage(GetLanguageAt(GetSelectedRow()));
    EndDialog(IDOK);
}
