/*
 * Downloads a logger's runs in a loop, each pass fetching, naming, saving and, unless switched
 * off, printing one run. The name rule is taken from the options on construction but read when the
 * command runs, so it can be replaced in between. The download moves the position on to the next
 * run, and -1 ends the loop. Without the download, current-run or save operation the command stops
 * in its first pass; the other operations may be left out.
 */
#include "kalvix/app/ui/download_plus_manager.h"

#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/message_box.h"

CDownloadPlusManager::CDownloadPlusManager(CGlobalOptions* options, const CGlobalDebugOptions* debug,
                                           SDownloadPlusOperations operations)
    : m_pOptions(options), m_pDebug(debug), m_ops(std::move(operations))
{
    if (m_pOptions != nullptr)
        m_rule = DownloadPlusNameRuleFromOptions(*m_pOptions);
}

int CDownloadPlusManager::Run()
{
    if (m_pOptions == nullptr || m_pDebug == nullptr)
        return 0;
    const int mode = m_rule.mode;
    if (mode == 1) {
        m_strProcessFile = m_pOptions->GetDownloadPlusProcessFile();
    } else if (mode == 0) {
        CString chosen;
        // A cancelled choice keeps the process file as it was, and the download goes ahead.
        if (m_ops.chooseProcessFile && m_ops.chooseProcessFile(&chosen) == IDOK)
            m_strProcessFile = chosen;
    }
    for (;;) {
        const int before = m_nPosition;
        if (!m_ops.download || !m_ops.download(m_strProcessFile, &m_nPosition, m_nSecond, &m_runMap))
            return 1;
        CVekfile* run = m_ops.currentRun ? m_ops.currentRun() : nullptr;
        if (run == nullptr)
            return 1;
        // Decided at position 0: if the download sets the position to 1, more runs follow and the
        // flag stays set for this and all later names; a lone run sets -1 and leaves it clear.
        if (!m_bSuffix && before == 0 && m_nPosition != -1)
            m_bSuffix = 1;
        const CString path = MakeDownloadPlusFileName(m_rule, m_strProcessFile, m_bSuffix, before, nullptr);
        if (m_ops.nameRun)
            m_ops.nameRun(run, path);
        run->SetFilename(path);
        int saved = m_ops.save ? m_ops.save(run, false) : 0;
        if (saved != 1) {
            if (m_ops.tell)
                m_ops.tell(kDownloadPlusSaveFailedString);
            // Asked for another name until the save succeeds; a user who
            // cancels keeps the run open and unsaved, and the command ends
            // there.
            do
                saved = m_ops.save ? m_ops.save(run, true) : -1;
            while (saved == 0);
            if (saved != 1) {
                if (m_ops.markModified)
                    m_ops.markModified(run);
                return 1;
            }
        }
        // Read back from the run, as the prompting save may have changed the name.
        m_saved.push_back(run->GetFilename());
        if (m_ops.saved)
            m_ops.saved(run);
        if (!m_pDebug->GetDisableDownloadPlusPrinting() && m_ops.print)
            m_ops.print();
        if (m_nPosition == -1)
            return 1;
    }
}
