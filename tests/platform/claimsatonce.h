#pragma once

#include "singleinstance.h"

#include <latch>
#include <thread>
#include <vector>

// Outcomes of several starts that claim one name at the same moment, each from a thread of its
// own with the instance makeStart() gives. Every instance lives until all have claimed, so the
// one that took the name still holds it while the others try.
template <typename MakeStart>
std::vector<SingleInstance::Outcome> claimsAtOnce(int starts, MakeStart makeStart) {
    std::latch claimed(starts);
    std::vector<SingleInstance::Outcome> outcomes(static_cast<size_t>(starts));
    std::vector<std::thread> threads;
    for (int i = 0; i < starts; ++i) {
        threads.emplace_back([&, i] {
            auto start = makeStart();
            outcomes[size_t(i)] = start->claim({}).outcome;
            claimed.arrive_and_wait();
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    return outcomes;
}
