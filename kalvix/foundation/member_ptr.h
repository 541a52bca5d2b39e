// The program's member-function callback: an owner object and one of its
// member functions, invoked with a count followed by that many arguments,
// which the member receives as a variable argument list. The count also says
// what the call means; a receiver acts only on the count it expects and
// returns 0 otherwise. An object given a callback owns it: it deletes the one
// it held when a new one is installed, and when it is destroyed.
#pragma once

#include <cstdarg>
#include <functional>
#include <utility>

class CMemberPtrBase
{
public:
    virtual ~CMemberPtrBase() = default;
    // Invokes the member with the count and the arguments that follow it.
    int Invoke(int count, ...)
    {
        va_list args;
        va_start(args, count);
        const int result = InvokeV(count, args);
        va_end(args);
        return result;
    }
    virtual int InvokeV(int count, va_list args) = 0;
};

template <class Owner>
class CMemberPtr : public CMemberPtrBase
{
public:
    using Member = int (Owner::*)(int count, va_list args);

    CMemberPtr(Owner* owner, Member member) : m_owner(owner), m_member(member) {}

    int InvokeV(int count, va_list args) override
    {
        if (!m_owner || !m_member)
            return 0;
        return (m_owner->*m_member)(count, args);
    }

    Owner* GetOwner() const { return m_owner; }

private:
    Owner* m_owner;
    Member m_member;
};

// A function in the callback's place: it gets the count and the argument
// list as a member would.
class CFunctionMemberPtr : public CMemberPtrBase
{
public:
    using Function = std::function<int(int count, va_list args)>;
    explicit CFunctionMemberPtr(Function function) : m_function(std::move(function)) {}
    // A click handed to a page: called for every count, the arguments left
    // unread.
    static CFunctionMemberPtr* Ignoring(std::function<int()> function)
    {
        return new CFunctionMemberPtr([function = std::move(function)](int, va_list) { return function ? function() : 0; });
    }
    int InvokeV(int count, va_list args) override { return m_function ? m_function(count, args) : 0; }

private:
    Function m_function;
};

// Replaces an owned callback: the one held before is deleted.
inline CMemberPtrBase* ReplaceMemberPtr(CMemberPtrBase*& held, CMemberPtrBase* replacement)
{
    if (held != replacement)
        delete held;
    held = replacement;
    return held;
}
