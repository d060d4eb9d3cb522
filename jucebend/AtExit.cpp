// Every static object of the library (JUCE's and ours) is registered for destruction at exit,
// or when the library is unloaded, through __cxa_atexit; the link renames those calls to this
// one (-Wl,--wrap=__cxa_atexit, jucebend/JuceBend.cmake), which registers each destructor
// behind the library's hook instead: registrations run in reverse order, so whichever static
// object goes first, the hook has run before it, and its answer holds for every one. A hook
// registered once would miss the objects first made after it (a function's static object is
// made when the function first runs).
#include "jucebend/AtExit.h"

#include <atomic>
#include <new>

extern "C" int __real___cxa_atexit (void (*destroy) (void*), void* object, void* library);

namespace
{
    struct Destruction
    {
        void (*destroy) (void*);
        void* object;
    };

    // Constant-initialised and never destroyed, as they must outlast every static object.
    std::atomic<bool> hookRan { false };
    std::atomic<bool> objectsMayGo { false }; // until the hook says: a second exiting thread waits for none

    bool staticObjectsMayGo() noexcept
    {
        if (! hookRan.exchange (true))
            objectsMayGo.store (jucebend::beforeStaticObjectsGo());
        return objectsMayGo.load();
    }

    void destroyIfTheyMayGo (void* registered)
    {
        const auto destruction = *static_cast<Destruction*> (registered);
        delete static_cast<Destruction*> (registered);
        if (staticObjectsMayGo())
            destruction.destroy (destruction.object);
    }
}

extern "C" int __wrap___cxa_atexit (void (*destroy) (void*), void* object, void* library)
{
    if (auto* destruction = new (std::nothrow) Destruction { destroy, object })
    {
        const int result = __real___cxa_atexit (destroyIfTheyMayGo, destruction, library);
        if (result != 0)
            delete destruction;
        return result;
    }

    // Out of memory: the object is destroyed, but not before the hook has run.
    const int result = __real___cxa_atexit (destroy, object, library);
    if (result == 0)
        __real___cxa_atexit ([] (void*) { staticObjectsMayGo(); }, nullptr, library);
    return result;
}
