#include "jucebend/X11.h"

#include "plugin/OwnXErrors.h"

#include <atomic>

#include <dlfcn.h>

namespace
{
    using Handler = int (*) (::Display*, XErrorEvent*);

    // Read on whichever thread reads a connection; written on the message thread only.
    std::atomic<::Display*> own { nullptr };
    std::atomic<Handler> hosts { nullptr };
    std::atomic<bool> installed { false };

    int handle (::Display* display, XErrorEvent* error)
    {
        if (display == own.load())
            return 0;
        auto* host = hosts.load();
        return host != nullptr ? host (display, error) : 0;
    }
}

void OwnXErrors::keep()
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (display == nullptr)
        return;
    own.store (display);
    if (! installed.exchange (true))
        hosts.store (juce::X11Symbols::getInstance()->xSetErrorHandler (handle));
}

void OwnXErrors::giveBack() noexcept
{
    if (! installed.exchange (false))
        return;
    // JUCE may have let its copy of Xlib go already; if nobody else holds Xlib, no handler
    // is left to give back.
    auto* xlib = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (xlib == nullptr)
        return;
    using SetHandler = Handler (*) (Handler);
    if (auto* setHandler = reinterpret_cast<SetHandler> (dlsym (xlib, "XSetErrorHandler")))
    {
        const auto current = setHandler (hosts.load());
        if (current != handle) // another handler stands over ours and may call it: keep it
            setHandler (current);
    }
    dlclose (xlib);
    own.store (nullptr);
}
