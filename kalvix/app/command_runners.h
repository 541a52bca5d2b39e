// The windows the document's commands open (option sheets, wizards, the
// report engine's print and PDF, file exports) belong to the parts of the
// program that build them. A command fills a request record, one struct per
// window with its inputs and its outputs (kalvix/app/command_requests.h),
// and hands it to the runner registered for that record; the runner shows
// the window, writes the outputs into the record and answers the window's
// result (IDOK, IDCANCEL or the wizard's own code). Without a registered
// runner a command shows nothing and changes nothing.
//
// The application registers the runners when it starts
// (kalvix/app/ui/command_runner_registrations.cpp): a part that brings a
// window adds one line there. Tests register scripted runners with
// CScopedCommandRunner.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <typeindex>

class CCommandRunners
{
public:
    template <class Request>
    using Runner = std::function<int(Request&)>;

    template <class Request>
    static void Register(Runner<Request> runner)
    {
        Slot(typeid(Request)) = runner ? std::make_shared<Runner<Request>>(std::move(runner)) : nullptr;
    }
    template <class Request>
    static void Unregister()
    {
        Slot(typeid(Request)).reset();
    }
    template <class Request>
    static bool IsRegistered()
    {
        return Slot(typeid(Request)) != nullptr;
    }
    // The window's result, or nothing when no runner is registered.
    template <class Request>
    static std::optional<int> Run(Request& request)
    {
        // A copy keeps the runner alive should it register another.
        const std::shared_ptr<void> slot = Slot(typeid(Request));
        if (!slot)
            return std::nullopt;
        return (*static_cast<const Runner<Request>*>(slot.get()))(request);
    }

private:
    template <class Request>
    friend class CScopedCommandRunner;
    static std::shared_ptr<void>& Slot(std::type_index type);
};

// A runner for the life of the object; the one registered before comes back.
template <class Request>
class CScopedCommandRunner
{
public:
    explicit CScopedCommandRunner(CCommandRunners::Runner<Request> runner)
        : m_previous(CCommandRunners::Slot(typeid(Request)))
    {
        CCommandRunners::Register<Request>(std::move(runner));
    }
    ~CScopedCommandRunner() { CCommandRunners::Slot(typeid(Request)) = m_previous; }
    CScopedCommandRunner(const CScopedCommandRunner&) = delete;
    CScopedCommandRunner& operator=(const CScopedCommandRunner&) = delete;

private:
    std::shared_ptr<void> m_previous;
};
