// Every static object of the library (JUCE's and ours) is registered for destruction at exit,
// or when the library is unloaded, through __cxa_atexit; the link renames those calls to this
// one (-Wl,--wrap=__cxa_atexit, jucebend/JuceBend.cmake). Each registration is followed by
// one of the library's hook, and registrations run in reverse order: whichever static object
// goes first, the hook has run before it. A hook registered once would miss the objects first
// made after it (a function's static object is made when the function first runs).
#include "jucebend/AtExit.h"

extern "C" int __real___cxa_atexit (void (*destroy) (void*), void* object, void* library);

extern "C" int __wrap___cxa_atexit (void (*destroy) (void*), void* object, void* library)
{
    const int result = __real___cxa_atexit (destroy, object, library);
    if (result == 0)
        __real___cxa_atexit ([] (void*) { jucebend::beforeStaticObjectsGo(); }, nullptr, library);
    return result;
}
