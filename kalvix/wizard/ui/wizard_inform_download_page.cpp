/*
 * Builds the connect-the-logger page and rewrites its texts each time the page is entered going
 * forward. The constructor makes the controls, OnInitDialog hides the notes when they are not
 * wanted, and OnActivatePage chooses between two forms. With several loggers it names the current
 * one and works out its range of probes from the counts of the loggers before it; otherwise it
 * shows the plain title. The wizard keeps ownership of the lists and flags behind the pointers,
 * and they are read at activation, so they must be up to date by then.
 */
#include "kalvix/foundation/string_helpers.h"
#include "kalvix/wizard/ui/logger_step_message.h"
#include "kalvix/wizard/ui/wizard_inform_download_page.h"

#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/controls/ui/bullet_point_list.h"
#include "kalvix/controls/ui/displays/numbered_static_text.h"
#include "kalvix/foundation/string_table.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/sys_colors.h"

#include <QLabel>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <utility>

CWizardInformDownloadLogger::CWizardInformDownloadLogger(CWizard* wizard, ICommsLink* comms, int pictureId)
    : CWizardDlgBase(IDD_WIZARD_INFORM_DOWNLOAD, wizard), m_pComms(comms), m_nPictureId(pictureId)
{
    auto* layout = new QVBoxLayout(this);
    m_pLoggerText = new CNumberedStaticText(this);
    m_pLoggerText->SetBackgroundColour(GetSysColor(COLOR_BTNFACE));
    AddControl(m_pLoggerText, IDC_DOWNLOAD_LOGGER_TEXT);
    layout->addWidget(m_pLoggerText);
    // The connection step after its bullet, then the notes.
    auto* step = new QHBoxLayout;
    auto* bullet = new CBulletPointStaticControl(this);
    bullet->SetSize(13, 13);
    bullet->setFixedSize(13, 13);
    AddControl(bullet, IDC_DOWNLOAD_BULLET);
    step->addWidget(bullet, 0, Qt::AlignTop);
    layout->addLayout(step);
    const std::pair<int, UINT> statics[] = {{IDC_DOWNLOAD_CABLE_TEXT, IDS_DOWNLOAD_CONNECT_STEP},
                                            {IDC_DOWNLOAD_EXTRA1, IDS_DOWNLOAD_COOL_NOTE},
                                            {IDC_DOWNLOAD_EXTRA2, IDS_DOWNLOAD_NEXT_NOTE}};
    for (const auto& [id, textId] : statics) {
        auto* text = new QLabel(kalvix::ui::ToQString(LoadWizardString(textId)), this);
        text->setWordWrap(true);
        AddControl(text, id);
        // The cable text shares the bullet's row; the two notes go below it in the page's own
        // layout.
        if (id == IDC_DOWNLOAD_CABLE_TEXT)
            step->addWidget(text, 1);
        else
            layout->addWidget(text);
    }
    layout->addStretch();
}

CString CWizardInformDownloadLogger::GetPageTitle()
{
    return LoadWizardString(339);
}

BOOL CWizardInformDownloadLogger::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    if (!m_bShowExtra) {
        GetDlgItem(IDC_DOWNLOAD_EXTRA1)->hide();
        GetDlgItem(IDC_DOWNLOAD_EXTRA2)->hide();
    }
    return TRUE;
}

void CWizardInformDownloadLogger::OnActivatePage(BOOL activate, BOOL forward)
{
    if (!activate || !forward || !m_pComms)
        return;
    m_bBluetooth = m_pComms->GetTransportType() == 1;
    // Short-circuiting matters here: each pointer is tested before it is used, and one null
    // pointer is enough to choose the single-logger form.
    const bool multiple = m_pMultipleLoggers && *m_pMultipleLoggers && m_pCurrentLogger && m_pLoggerNames &&
                          m_pProbesPerLogger;
    const int d = multiple ? *m_pCurrentLogger : -1;
    // The index must fit both lists, which may differ in length; the -1 set above fails this test
    // too.
    if (multiple && d >= 0 && d < static_cast<int>(m_pLoggerNames->size()) &&
        d < static_cast<int>(m_pProbesPerLogger->size())) {
        const CString probeWord = LoadWizardString(433);
        CString name = (*m_pLoggerNames)[d];
        // A name the battery page gave the logger label ("Logger #12345")
        // carries its decoration already and takes no further prefix.
        const std::string label = LoggerLabelPrefix();
        // The rfind from position 0 is a "starts with" test. An empty label would match every
        // name, so it is ruled out first.
        const bool labelled = !label.empty() && std::string(name.GetString()).rfind(label, 0) == 0;
        // The empty checks come first because the test reads the first character of both strings.
        if (!name.IsEmpty() && !probeWord.IsEmpty() && name[0] != probeWord[0] && !labelled)
            name = probeWord + name;
        m_nHeadingMode = 1;
        CString heading;
        FormatLoggerStepMessage(d + 1, IDS_DOWNLOAD_LOGGER_HEADING, 0, name.GetString(), nullptr, nullptr, heading,
                                m_strSecondHeading, m_clrSecondHeading);
        SetHeaderText(heading, FALSE);
        m_nFirstProbe = 1;
        // Probes are numbered from 1 through all the loggers in list order. With counts 6, 4 and 8
        // and d = 1, the first probe is 1 + 6 = 7 and the last is 7 - 1 + 4 = 10.
        for (int i = 0; i < d; ++i)
            m_nFirstProbe += (*m_pProbesPerLogger)[i];
        m_nLastProbe = m_nFirstProbe - 1 + (*m_pProbesPerLogger)[d];
        CString first, last;
        first.Format("%s%d", probeWord.GetString(), m_nFirstProbe);
        last.Format("%s%d", probeWord.GetString(), m_nLastProbe);
        // The list index d counts from 0, while the step shown to the user counts from 1.
        ShowLoggerStepMessage({m_pLoggerText, d + 1, m_bBluetooth ? kLoggerHeadingProbesFirst : IDS_DOWNLOAD_LOGGER_PROBES,
                               GetSysColor(COLOR_BTNFACE), 0, name.GetString(), first.GetString(), last.GetString()});
    } else {
        m_nHeadingMode = 0;
        SetHeaderText(GetPageTitle(), FALSE);
        m_pLoggerText->SetItemCount(0);
        m_pLoggerText->SetText(m_bBluetooth ? LoadWizardString(1962) : CString());
    }
    // Kept after either branch, so GetLoggerText returns what the control really holds.
    m_strLoggerText = m_pLoggerText->GetText();
    // The bullet and the cable step belong together and are of use only for a wired link.
    GetDlgItem(IDC_DOWNLOAD_BULLET)->setVisible(!m_bBluetooth);
    GetDlgItem(IDC_DOWNLOAD_CABLE_TEXT)->setVisible(!m_bBluetooth);
}
