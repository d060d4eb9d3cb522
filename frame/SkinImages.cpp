#include "frame/SkinImages.h"

#include "frame/ProcessExit.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include <pthread.h>

namespace
{
    std::atomic<int> runningThreads { 0 };

    /** Every set of the process, and the shared ones by what they hold. Never destroyed: a
        set may be released after the library's static objects are gone (a host that calls
        exit with an editor open, then lets another thread close it). */
    struct Registry
    {
        std::mutex lock;
        std::vector<SkinImages*> sets;
        std::vector<std::pair<juce::String, std::weak_ptr<SkinImages>>> shared;
        bool exiting = false;
    };

    Registry& registry()
    {
        static auto* r = new Registry();
        return *r;
    }

    /** Made with the first set, so that it is destroyed before every static object made
        earlier (JUCE's string pool among them, which a decode touches): when the process
        exits or the library is unloaded, it stops every decoding thread first. */
    struct ExitGuard
    {
        ~ExitGuard() { SkinImages::stopEveryDecoder(); }
    };

    void makeExitGuard()
    {
        static ExitGuard guard;
    }

    /** What makes two sets the same: the scale and every file as it is now. */
    juce::String keyOf (const std::vector<SkinImages::Request>& requests, double scale)
    {
        juce::String key (scale, 17);
        for (const auto& r : requests)
            key << '\n' << r.stem << '|' << r.frameHeight << '|' << r.file.getFullPathName() << '|'
                << r.file.getLastModificationTime().toMilliseconds() << '|' << r.file.getSize();
        return key;
    }

    int maxThreads()
    {
        return juce::jlimit (1, 6, (int) std::thread::hardware_concurrency() - 1);
    }
}

bool SkinImages::stopEveryDecoder (std::chrono::steady_clock::time_point deadline)
{
    auto& r = registry();
    {
        std::unique_lock<std::mutex> sl (r.lock, std::defer_lock);
        if (! processexit::lockBefore (sl, deadline))
            return false;
        r.exiting = true;
        for (auto* set : r.sets)
            set->stop = true;
    }

    // A decoder stops within a few rows of its picture; the sets of threads that are done
    // are joined, which is then at once.
    while (runningThreads.load() > 0)
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    std::unique_lock<std::mutex> sl (r.lock, std::defer_lock);
    if (! processexit::lockBefore (sl, deadline))
        return false;
    for (auto* set : r.sets)
    {
        std::unique_lock<std::mutex> threads (set->threadsLock, std::defer_lock);
        if (! processexit::lockBefore (threads, deadline))
            return false;
        for (auto& thread : set->threads)
            if (thread.joinable())
                thread.join();
        set->threads.clear();
    }
    return true;
}

std::shared_ptr<SkinImages> SkinImages::share (std::vector<Request> requests, double scale)
{
    const auto key = keyOf (requests, scale);
    auto& r = registry();
    {
        const std::lock_guard<std::mutex> sl (r.lock);
        r.shared.erase (std::remove_if (r.shared.begin(), r.shared.end(), [] (const auto& e) { return e.second.expired(); }),
                        r.shared.end());
        for (const auto& entry : r.shared)
            if (entry.first == key)
                if (auto set = entry.second.lock())
                    return set;
    }

    auto set = std::make_shared<SkinImages> (std::move (requests), scale);
    const std::lock_guard<std::mutex> sl (r.lock);
    r.shared.emplace_back (key, set);
    return set;
}

SkinImages::SkinImages (std::vector<Request> r, double s, Decoder d)
    : requests (std::move (r)),
      scale (s > 0.0 ? juce::jmin (s, 1.0) : 1.0),
      decoder (d != nullptr ? std::move (d) : [] (const juce::File& file, SkinFiles::Shrink shrink, const std::atomic<bool>& stopFlag)
                                              { return SkinFiles::loadImage (file, shrink, &stopFlag); }),
      pictures (requests.size()),
      pictureDone (new std::atomic<bool>[requests.size()]),
      order (requests.size())
{
    // The background first (views show it while the rest decodes), then the largest files,
    // so that the threads finish at about the same time.
    std::iota (order.begin(), order.end(), size_t (0));
    std::vector<juce::int64> sizes;
    for (size_t i = 0; i < requests.size(); ++i)
    {
        pictureDone[i] = false;
        sizes.push_back (requests[i].stem.isEmpty() ? std::numeric_limits<juce::int64>::max() : requests[i].file.getSize());
    }
    std::stable_sort (order.begin(), order.end(), [&] (size_t a, size_t b) { return sizes[a] > sizes[b]; });

    makeExitGuard();
    {
        auto& reg = registry();
        const std::lock_guard<std::mutex> sl (reg.lock);
        reg.sets.push_back (this);
        if (reg.exiting)
            stop = true;
    }

    const std::lock_guard<std::mutex> sl (threadsLock);
    const auto n = juce::jmin ((size_t) maxThreads(), requests.size());
    for (size_t i = 0; i < n && ! stop.load(); ++i)
    {
        ++runningThreads;
        try
        {
            threads.emplace_back ([this]
            {
                pthread_setname_np (pthread_self(), "skinloader");
                decodeNext();
                --runningThreads;
            });
        }
        catch (const std::system_error&)
        {
            --runningThreads;
            break;
        }
    }
    if (threads.empty())
        decodeNext(); // no thread to be had: at once, rather than never
}

SkinImages::~SkinImages()
{
    {
        auto& reg = registry();
        const std::lock_guard<std::mutex> sl (reg.lock);
        reg.sets.erase (std::remove (reg.sets.begin(), reg.sets.end(), this), reg.sets.end());
    }
    stopDecoding();
}

void SkinImages::stopDecoding()
{
    stop = true;
    const std::lock_guard<std::mutex> sl (threadsLock);
    for (auto& thread : threads)
        if (thread.joinable())
            thread.join();
    threads.clear();
}

void SkinImages::decodeNext()
{
    for (;;)
    {
        const auto i = next.fetch_add (1);
        if (i >= order.size() || stop.load())
            return;

        processexit::testPoint ("decode");
        const auto index = order[i];
        const auto& request = requests[index];
        const auto shrink = SkinFiles::Shrink::forFrames (scale, request.frameHeight);
        auto image = request.file == juce::File() ? juce::Image() : decoder (request.file, shrink, stop);
        if (stop.load())
            return; // a picture cut short is not kept

        pictures[index] = { std::move (image), shrink.getScale() };
        pictureDone[index].store (true, std::memory_order_release);
        decoded.fetch_add (1, std::memory_order_release);
        sendChangeMessage();
    }
}

double SkinImages::getProgress() const noexcept
{
    const auto done = decoded.load (std::memory_order_acquire);
    return done >= requests.size() ? 1.0 : (double) done / (double) requests.size();
}

bool SkinImages::isComplete() const noexcept
{
    return decoded.load (std::memory_order_acquire) >= requests.size();
}

const SkinImages::Picture* SkinImages::find (const juce::String& stem) const
{
    if (! isComplete())
        return nullptr;

    for (size_t i = 0; i < requests.size(); ++i)
        if (requests[i].stem == stem)
            return &pictures[i];
    return nullptr;
}

const SkinImages::Picture* SkinImages::findDecoded (const juce::String& stem) const
{
    for (size_t i = 0; i < requests.size(); ++i)
        if (requests[i].stem == stem)
            return pictureDone[i].load (std::memory_order_acquire) ? &pictures[i] : nullptr;
    return nullptr;
}

int SkinImages::countSets()
{
    auto& reg = registry();
    const std::lock_guard<std::mutex> sl (reg.lock);
    return (int) reg.sets.size();
}

int SkinImages::countRunningThreads()
{
    return runningThreads.load();
}
