// A wizard declared by a page count and successor lists, and a page whose
// answers a test sets, for the frame's tests and the shared pages' tests.
#pragma once

#include "kalvix/wizard/ui/wizard.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kalvix::wizard::test {

class CScriptedPage : public CWizardDlgBase
{
public:
    CScriptedPage(CWizard* wizard, int height = kWizardPageHeight, const char* title = "")
        : CWizardDlgBase(5000, wizard)
    {
        resize(kWizardPageWidth, height);
        m_strTitle = title;
    }

    int GetFinishResult() override { return finishResult; }
    int CanCancel() override { return canCancel; }
    int HideFinish() override { return hideFinish; }
    int HideNext() override { return hideNext; }
    int HideHelp() override { return hideHelp; }
    void OnActivatePage(BOOL activate, BOOL forward) override
    {
        events.push_back((activate ? "activate" : "deactivate") + std::string(forward ? "+" : "-"));
    }
    int OnEnterPage(BOOL forward) override
    {
        events.push_back(forward ? "enter+" : "enter-");
        if (onEnter)
            onEnter();
        return 0;
    }
    int OnPrepareLayout(BOOL) override
    {
        captionAtLayout = GetWizard() ? GetWizard()->GetCaption().GetString() : "";
        return 0;
    }

    int finishResult = 0;
    int canCancel = 1;
    int hideFinish = 0;
    int hideNext = 0;
    int hideHelp = 0;
    std::vector<std::string> events;
    std::string captionAtLayout;
    std::function<void()> onEnter;
};

// Pages 1..n (heights given), successors declared by the test.
class CListWizard : public CWizard
{
public:
    using Sequence = std::function<void(CListWizard&)>;

    CListWizard(std::vector<int> heights, Sequence sequence)
        : CWizard(300, nullptr, static_cast<int>(heights.size()) + 1, -1), m_heights(std::move(heights)),
          m_sequence(std::move(sequence))
    {
    }

    int CreatePages() override
    {
        for (int height : m_heights) {
            auto* page = new CScriptedPage(this, height);
            pages.push_back(page);
            AddPage(page, 5000 + static_cast<UINT>(pages.size()));
        }
        return 1;
    }
    int DefineSequence() override
    {
        if (m_sequence)
            m_sequence(*this);
        return 1;
    }

    // Shows the wizard, which creates the pages and shows the first one.
    void Start()
    {
        EnsureInitialised();
        show();
        QApplication::processEvents();
    }
    // The number (1-based) of the page on screen, 0 for none.
    int Shown() const { return GetShownPage() ? GetPageNumber(GetShownPage()) : 0; }
    CScriptedPage* Page(int number) const { return pages.at(number - 1); }

    std::vector<CScriptedPage*> pages;

private:
    std::vector<int> m_heights;
    Sequence m_sequence;
};

// Runs the queued commands.
inline void RunPosted()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

class CWizardFixture : public ::testing::Test
{
protected:
    CWizardFixture() { kalvix::ui::test::App(); }
};

// A wizard of the class Base (its constructor's arguments after the page's
// factory and template) showing the page a test makes, then a last page.
template <class Base>
class CHostedPageWizard : public Base
{
public:
    template <class... Args>
    CHostedPageWizard(std::function<CWizardDlgBase*(Base*)> make, UINT templateId, Args&&... args)
        : Base(std::forward<Args>(args)...), m_make(std::move(make)), m_templateId(templateId)
    {
    }
    int CreatePages() override
    {
        page = m_make(this);
        this->AddPage(page, m_templateId);
        this->AddPage(new CScriptedPage(this), 5000);
        return 1;
    }
    int DefineSequence() override
    {
        this->SetNextPage(1, 2);
        this->SetNextPage(2, -1);
        return 1;
    }
    CWizardDlgBase* page = nullptr;

private:
    std::function<CWizardDlgBase*(Base*)> m_make;
    UINT m_templateId;
};

} // namespace kalvix::wizard::test
