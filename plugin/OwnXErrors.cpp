#include "jucebend/X11.h"

#include "plugin/OwnXErrors.h"

#include <atomic>

#include <dlfcn.h>
#include <link.h>

namespace
{
    using Handler = int (*) (::Display*, XErrorEvent*);

    // Read on whichever thread reads a connection; written on the message thread, or on the
    // thread that closes JUCE's connection or exits. Constant-initialised and never
    // destroyed: the handler may be called until the process ends.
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

    /** Xlib's function `name`, from the copy of Xlib that the process holds; null when none
        is loaded (JUCE lets its copy go once its last instance has gone). */
    template <typename Function>
    Function xlib (const char* name)
    {
        auto* library = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        if (library == nullptr)
            return nullptr;
        auto* function = reinterpret_cast<Function> (dlsym (library, name));
        dlclose (library);
        return function;
    }

    /** Gives the host its handler back when ours stands in front. Another handler in front
        of ours may call ours at any time: then ours stays where it is, and stays installed,
        so that it is never put in front a second time and made to call itself. */
    void giveBackIfInFront() noexcept
    {
        if (! installed.load())
            return;
        if (auto* setHandler = xlib<Handler (*) (Handler)> ("XSetErrorHandler"))
        {
            const auto current = setHandler (hosts.load());
            if (current == handle)
                installed.store (false);
            else
                setHandler (current);
        }
    }

    /** Xlib calls this as JUCE closes its connection: another connection, the host's, may
        be given the same address afterwards. */
    int closing (::Display* display, XExtCodes*)
    {
        if (own.compare_exchange_strong (display, nullptr))
            giveBackIfInFront();
        return 0;
    }

    void forgetWhenClosed (::Display* display)
    {
        using AddExtension = XExtCodes* (*) (::Display*);
        using SetCloseDisplay = int (*(*) (::Display*, int, int (*) (::Display*, XExtCodes*))) (::Display*, XExtCodes*);
        const auto addExtension = xlib<AddExtension> ("XAddExtension");
        const auto setCloseDisplay = xlib<SetCloseDisplay> ("XESetCloseDisplay");
        if (addExtension != nullptr && setCloseDisplay != nullptr)
            if (auto* codes = addExtension (display))
                setCloseDisplay (display, codes->extension, closing);
    }

    /** Whether the code here stays mapped until the process ends: true in a program, and in
        a library once it is marked never to be unloaded (a host's dlclose then leaves it
        where it is). Whatever handler a host or another plug-in puts in front of ours may
        call ours at any later time, and nothing can take our address out of it: the handler
        must outlive every unloading. Only the plug-in's code and static objects stay; its
        instances, threads and JUCE are gone with the host's last instance as before. */
    bool staysMapped()
    {
        static const bool kept = []
        {
            Dl_info info;
            link_map* self = nullptr;
            if (dladdr1 (reinterpret_cast<void*> (&handle), &info, reinterpret_cast<void**> (&self), RTLD_DL_LINKMAP) == 0
                || self == nullptr)
                return false;
            if (self->l_name == nullptr || self->l_name[0] == '\0')
                return true; // the program itself
            auto* library = dlopen (self->l_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            if (library == nullptr)
                return false;
            dlclose (library); // the mark stays
            return true;
        }();
        return kept;
    }
}

void OwnXErrors::keep()
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (display == nullptr || ! staysMapped())
        return;
    if (own.exchange (display) != display)
        forgetWhenClosed (display);
    if (! installed.exchange (true))
        hosts.store (juce::X11Symbols::getInstance()->xSetErrorHandler (handle));
}

void OwnXErrors::giveBack() noexcept
{
    own.store (nullptr);
    giveBackIfInFront();
}
