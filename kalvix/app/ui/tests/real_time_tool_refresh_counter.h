#pragma once
// A view of the document that counts the real-time tool refreshes posted to
// it ("KalvixDoc: Update RealTime Tool dlg"); they arrive once the event
// loop runs.

#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/window_message_names.h"
#include "platform/ui/registered_message.h"

#include <QObject>

#include <string>

class CRealTimeToolRefreshCounter : public QObject, public IDocumentView
{
public:
    explicit CRealTimeToolRefreshCounter(CKalvixDoc& document) : m_document(document)
    {
        kalvix::ui::OnWindowMessage(this, RegisterWindowMessage(std::string(kMsgUpdateRealTimeTool).c_str()),
                                    [this](CWindowMessageEvent&) -> LRESULT {
                                        ++refreshes;
                                        return 0;
                                    });
        m_document.AddView(this);
    }
    ~CRealTimeToolRefreshCounter() override { m_document.RemoveView(this); }
    CRealTimeToolRefreshCounter(const CRealTimeToolRefreshCounter&) = delete;
    CRealTimeToolRefreshCounter& operator=(const CRealTimeToolRefreshCounter&) = delete;
    void OnUpdate(int, const CHintFlag*) override {}

    int refreshes = 0;

private:
    CKalvixDoc& m_document;
};
