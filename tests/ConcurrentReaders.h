#pragma once

#include <atomic>
#include <thread>
#include <vector>

/** Runs `write` on this thread while three threads keep calling `readIsConsistent`;
    returns how many of their reads saw a state that was neither the old nor the new one.
    For shared tables that are replaced whole while others read them. */
template <typename Read, typename Write>
int countInconsistentReads (const Read& readIsConsistent, const Write& write)
{
    std::atomic<bool> stop { false };
    std::atomic<int> badReads { 0 };
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r)
        readers.emplace_back ([&]
        {
            while (! stop.load())
                if (! readIsConsistent())
                    ++badReads;
        });

    write();

    stop = true;
    for (auto& t : readers)
        t.join();
    return badReads.load();
}
