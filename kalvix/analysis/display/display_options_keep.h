// The display options an analysis or a results set shows through, and who
// keeps them alive. The object given them as their owner keeps them, and so
// does every copy made of it since: a copy never outlives the options it
// shows, whichever goes first. Options the object does not own (the
// catalogue's, which every run's sets show through) are only pointed at.
#pragma once

#include <memory>

class CAnalysisDisplayOptions;

class CDisplayOptionsKeep
{
public:
    CDisplayOptionsKeep() = default;
    // Whether options given from now on are owned.
    explicit CDisplayOptionsKeep(int owns) : m_owns(owns) {}
    // The copy shows the same options and keeps them alive while it does;
    // it is not their owner (it cannot hand them back).
    CDisplayOptionsKeep(const CDisplayOptionsKeep& other);
    CDisplayOptionsKeep& operator=(const CDisplayOptionsKeep& other);
    ~CDisplayOptionsKeep();

    CAnalysisDisplayOptions* Get() const { return m_options; }
    int Owns() const { return m_owns; }
    // Shows these from now on, owned when the object owns its options; the
    // ones before are freed when nothing else keeps them.
    void Set(CAnalysisDisplayOptions* options);
    // Shows these, owned or not as given.
    void Assign(CAnalysisDisplayOptions* options, int owns);
    // 0 hands the options back to whoever gave them: nothing frees them.
    void SetOwns(int owns);
    // Shows none and owns none.
    void Reset();

private:
    struct SHold;
    CAnalysisDisplayOptions* m_options = nullptr;
    int m_owns = 0;
    std::shared_ptr<SHold> m_hold;
};
