// Analyses of one kind calculated together on the same readings may share
// what their calculations find (the slope analyses their slides, the
// maximum/minimum analyses their scans): while the sharing lives, each
// results object of them is noted with the store they share, and looks it
// up when it calculates. The readings must not change meanwhile.
#pragma once

#include "kalvix/analysis/analysis.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

template <class Results, class Store>
class CSharedCalculations
{
public:
    // The results of the analyses of the kind among those given, when there
    // are two of them at least and one takes (takes(analysis)) what the
    // others find; none otherwise.
    template <class Takes>
    static std::vector<const Results*> Sharing(const std::vector<CAnalysis*>& analyses, short type, Takes takes)
    {
        std::vector<const Results*> sharing;
        bool taker = false;
        for (const CAnalysis* analysis : analyses) {
            if (analysis == nullptr || analysis->GetType() != type)
                continue;
            if (const auto* results = dynamic_cast<const Results*>(analysis->GetResults())) {
                sharing.push_back(results);
                taker = taker || takes(analysis);
            }
        }
        if (sharing.size() < 2 || !taker)
            sharing.clear();
        return sharing;
    }

    static void Note(const std::vector<const Results*>& sharing, Store* store)
    {
        std::lock_guard<std::mutex> lock(Mutex());
        for (const Results* results : sharing)
            Noted().emplace_back(results, store);
    }

    static void Forget(const Store* store)
    {
        std::lock_guard<std::mutex> lock(Mutex());
        std::erase_if(Noted(), [store](const auto& noted) { return noted.second == store; });
    }

    // The store results shares now, or none.
    static Store* StoreOf(const Results* results)
    {
        std::lock_guard<std::mutex> lock(Mutex());
        for (const auto& [noted, store] : Noted())
            if (noted == results)
                return store;
        return nullptr;
    }

private:
    static std::mutex& Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static std::vector<std::pair<const Results*, Store*>>& Noted()
    {
        static std::vector<std::pair<const Results*, Store*>> noted;
        return noted;
    }
};
