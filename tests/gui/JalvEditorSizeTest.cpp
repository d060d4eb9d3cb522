// The installed LV2 editor in jalv.gtk3, a real host that grows its window when the editor
// asks to grow and keeps it when asked to shrink: the settings panel's "scale" row and
// "reset ui size" take effect both ways, the skin showing at the scale chosen when jalv
// keeps its window larger, and dragging jalv's window larger still scales the skin. The
// "scale" row dragged in coarse steps shows the value of the pointer's travel while the
// window keeps its size, and the skin takes that value once the button is let go.
//
// Run by ctest with a JACK server of its own for jalv (scripts/with-jack), and the plug-in
// named in ETORK_JALV_URI. This program starts an X display of its own at 1280 × 800, as
// the user's in the report. It drives the real pointer through XTest and reads the screen.
// Where to point comes from a twin: an editor of an instance of this program, with the
// same skin, laid out at the size jalv's shows: its rows are found by their component ids.
#include "ScreenPointer.h"
#include "VirtualDisplay.h"

#include "../MessagePump.h"
#include "../views/FindComponent.h"
#include "../frame/PluginFixture.h"
#include "../toolkit/PaintSupport.h"

#include "frame/LayoutStore.h"
#include "frame/SkinScaleRow.h"
#include "frame/VEXOSkin.h"
#include "toolkit/TarnyLook.h"
#include "views/FrameToolbar.h"
#include "views/VEXOFrameGUI.h"

#include <gtest/gtest.h>

#include "../XWindowTree.h"
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace
{
    /** jalv.gtk3 showing the plug-in's editor; asked to quit (as Ctrl+C would) when done. */
    struct Jalv
    {
        explicit Jalv (const juce::String& uri)
        {
            juce::StringArray arguments { "jalv.gtk3", "-n", "etork-size-check", uri };
            std::vector<std::string> storage;
            for (auto& a : arguments)
                storage.push_back (a.toStdString());
            std::vector<char*> argv;
            for (auto& s : storage)
                argv.push_back (s.data());
            argv.push_back (nullptr);

            // In a sanitizer build jalv (not instrumented) loads the sanitizer's runtime first.
            std::vector<std::string> environment;
            for (char** e = environ; *e != nullptr; ++e)
                environment.emplace_back (*e);
            if (const char* preload = std::getenv ("ETORK_JALV_PRELOAD"); preload != nullptr && *preload != 0)
                environment.push_back (std::string ("LD_PRELOAD=") + preload);
            std::vector<char*> envp;
            for (auto& e : environment)
                envp.push_back (e.data());
            envp.push_back (nullptr);

            log = juce::File::createTempFile ("jalv.log");
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init (&actions);
            posix_spawn_file_actions_addopen (&actions, 1, log.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            posix_spawn_file_actions_adddup2 (&actions, 1, 2);
            if (posix_spawnp (&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
                pid = -1;
            posix_spawn_file_actions_destroy (&actions);
        }

        ~Jalv()
        {
            if (pid > 0)
            {
                kill (pid, SIGINT);
                int status = 0;
                for (int i = 0; i < 250 && waitpid (pid, &status, WNOHANG) == 0; ++i)
                    juce::Thread::sleep (20);
                if (kill (pid, 0) == 0)
                {
                    kill (pid, SIGKILL);
                    waitpid (pid, nullptr, 0);
                }
            }
            log.deleteFile();
        }

        bool isRunning() const { return pid > 0 && kill (pid, 0) == 0 && waitpid (pid, nullptr, WNOHANG) == 0; }
        juce::String output() const { return log.loadFileAsString(); }

        pid_t pid = -1;
        juce::File log;
    };

    /** jalv's X windows: its top-level window, the socket the editor is embedded in, and
        the editor's own window (JUCE's), with where that lies on the screen. */
    struct HostWindows
    {
        ::Window top = 0, socket = 0, plugin = 0;
        juce::Rectangle<int> pluginArea, socketArea;
    };

    /** An X window's size and the size hints its client wrote there (smallest, largest,
        asked for), for a failure message. */
    std::string describeSize (::Display* display, ::Window window)
    {
        XWindowAttributes a {};
        if (window == 0 || XGetWindowAttributes (display, window, &a) == 0)
            return "none";
        const auto size = [] (int w, int h) { return std::to_string (w) + " x " + std::to_string (h); };
        std::string out = size (a.width, a.height);
        XSizeHints hints {};
        long supplied = 0;
        if (XGetWMNormalHints (display, window, &hints, &supplied) != 0)
        {
            if ((hints.flags & PMinSize) != 0)
                out += ", smallest " + size (hints.min_width, hints.min_height);
            if ((hints.flags & PMaxSize) != 0)
                out += ", largest " + size (hints.max_width, hints.max_height);
            if ((hints.flags & (USSize | PSize)) != 0)
                out += ", asked " + size (hints.width, hints.height);
        }
        return out;
    }

    long pidOf (::Display* display, ::Window window)
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        long pid = -1;
        const auto atom = XInternAtom (display, "_NET_WM_PID", False);
        if (XGetWindowProperty (display, window, atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success
            && data != nullptr && count == 1 && format == 32)
            pid = *reinterpret_cast<long*> (data);
        if (data != nullptr)
            XFree (data);
        return pid;
    }

    /** Every mapped window below `window` larger than a pixel, depth first, with its depth
        (below windows of these only). */
    std::vector<std::pair<::Window, int>> mappedWindowsBelow (::Display* display, ::Window window)
    {
        std::vector<std::pair<::Window, int>> found;
        xtree::forEachWindowBelow (display, window, [&] (::Window child, const XWindowAttributes& a, int, int, int depth)
        {
            const bool shows = a.map_state == IsViewable && a.width > 1 && a.height > 1;
            if (shows)
                found.emplace_back (child, depth);
            return shows;
        });
        return found;
    }

    juce::Rectangle<int> screenArea (::Display* display, ::Window window)
    {
        XWindowAttributes a;
        ::Window child = 0;
        int x = 0, y = 0;
        if (XGetWindowAttributes (display, window, &a) == 0
            || ! XTranslateCoordinates (display, window, DefaultRootWindow (display), 0, 0, &x, &y, &child))
            return {};
        return { x, y, a.width, a.height };
    }

    /** The windows of the process: the deepest of its mapped windows is the editor's, the
        outermost of its own around that its top-level one. */
    HostWindows findWindows (::Display* display, pid_t pid)
    {
        HostWindows w;
        int pluginDepth = -1;
        for (auto [window, depth] : mappedWindowsBelow (display, DefaultRootWindow (display)))
            if (depth > pluginDepth && pidOf (display, window) == pid)
                std::tie (w.plugin, pluginDepth) = std::pair (window, depth);
        if (w.plugin == 0)
            return {};
        w.socket = xtree::parentOf (display, w.plugin);
        for (auto a = w.socket; a != 0 && a != DefaultRootWindow (display); a = xtree::parentOf (display, a))
            if (pidOf (display, a) == pid)
                w.top = a;
        w.pluginArea = screenArea (display, w.plugin);
        w.socketArea = screenArea (display, w.socket);
        return w;
    }

    /** True as soon as the condition holds (it is not asked again: reading the screen or
        jalv's answers changes what it sees next); false after `timeoutMs`. */
    template <typename Condition>
    bool waitFor (Condition condition, int timeoutMs = 20000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        for (;;)
        {
            if (condition())
                return true;
            if (juce::Time::getMillisecondCounter() >= end)
                return false;
            // JUCE's own messages keep flowing meanwhile (the twin lives on them).
            if (! MessagePump::dispatchNext())
                juce::Thread::sleep (1);
        }
    }

    const auto dark = TarnyLook::darkColour;
    /** Pixels along the editor's right and bottom edges that its resize border draws over. */
    constexpr int edge = 10;

    /** How wide the editor's content shows in its window (`windowWidth` wide, read as far
        as it lies on the screen): the toolbar's right end, beyond which the editor paints
        only its background; the window's width when the toolbar reaches its edge. */
    int contentWidth (const juce::Image& shot, int windowWidth, int toolbarRow)
    {
        for (int x = shot.getWidth() - edge; --x >= 0;)
            if (! paint::near (shot.getPixelAt (x, toolbarRow), dark, 6))
                return x + 1 >= shot.getWidth() - edge ? windowWidth : x + 1;
        return 0;
    }

    /** Whether everything right of the content (and above the resize border) is the
        editor's background: JUCE has painted the editor at the size the host gave it. */
    bool backgroundBeyond (const juce::Image& shot, int width)
    {
        for (int y = 0; y < shot.getHeight() - edge; y += 3)
            for (int x = width + 2; x < shot.getWidth() - edge; x += 3)
                if (! paint::near (shot.getPixelAt (x, y), dark, 6))
                    return false;
        return true;
    }

    /** Whether everything of jalv's window (its shot) beside the editor's content, `width`
        wide and `height` high, is the editor's background, but for the resize border along
        the shot's right and bottom edges: the editor fills the window jalv keeps. */
    bool filledBeyond (const juce::Image& shot, int width, int height)
    {
        for (int y = 0; y < shot.getHeight() - edge; y += 3)
            for (int x = y < height + 2 ? width + 2 : 0; x < shot.getWidth() - edge; x += 3)
                if (! paint::near (shot.getPixelAt (x, y), dark, 6))
                    return false;
        return true;
    }

    /** Whether the screen shows the area as the twin paints it: nearly every pixel alike
        (a pointer's hover may light what it is over), or every one. */
    bool showsLike (const juce::Image& shot, juce::Component& twin, juce::Rectangle<int> area, int percent = 95)
    {
        // What lies on the screen of it: the window manager places jalv's window away from
        // the screen's corner, and the largest editor reaches past the screen's edge.
        area = area.getIntersection (shot.getBounds());
        if (area.isEmpty())
            return false;
        const auto painted = twin.createComponentSnapshot (area, true, 1.0f);
        int alike = 0;
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
                alike += paint::near (juce::Colours::black.overlaidWith (painted.getPixelAt (x, y)),
                                      shot.getPixelAt (area.getX() + x, area.getY() + y), 12) ? 1 : 0;
        return alike >= area.getWidth() * area.getHeight() * percent / 100;
    }

    struct JalvEditor : ::testing::Test
    {
        void SetUp() override
        {
            const char* uri = std::getenv ("ETORK_JALV_URI");
            if (uri == nullptr)
                GTEST_SKIP() << "run by ctest, which names the plug-in in ETORK_JALV_URI";
            ASSERT_TRUE (pointer.isConnected());
            display = XOpenDisplay (nullptr);
            ASSERT_NE (display, nullptr);
            // A window may go between reading the tree and asking for its attributes (jalv's
            // come and go as it starts): Xlib's own handler would end the program there.
            // It is the handler of the twin editor's connection too: JUCE installs none in a
            // program that is not a standalone application.
            XSetErrorHandler ([] (::Display*, XErrorEvent*) { return 0; });
            // Where jalv answers a ping.
            XSelectInput (display, DefaultRootWindow (display), SubstructureNotifyMask);

            twin.reset (dynamic_cast<VEXOFrameGUI*> (plugin.processor->createEditorIfNeeded()));
            ASSERT_NE (twin, nullptr);
            jalv = std::make_unique<Jalv> (uri);
            // Until jalv has laid its window out around the editor, the socket keeps GTK's
            // first 200 × 200 and clips the editor to it: a press on the editor's far corner
            // then reaches jalv's own window.
            ASSERT_TRUE (waitFor ([this] { return ! (windows = findWindows (display, jalv->pid)).pluginArea.isEmpty()
                                                  && windows.pluginArea.getWidth() == twin->getWidth()
                                                  && fillsHostWindow(); }))
                << "jalv.gtk3 shows no editor of the twin's size " << twin->getBounds().toString() << " filling its window: "
                << windows.pluginArea.toString() << " in " << windows.socketArea.toString() << "\n" << jalv->output();
        }

        void TearDown() override
        {
            jalv.reset();
            if (twin != nullptr)
            {
                plugin.processor->editorBeingDeleted (twin.get());
                twin.reset();
            }
            if (display != nullptr)
                XCloseDisplay (display);
        }

        /** The editor's window as the screen shows it now, as far as it lies on the screen. */
        juce::Image shot()
        {
            XSync (display, False);
            windows = findWindows (display, jalv->pid);
            const juce::Rectangle<int> screen (DisplayWidth (display, DefaultScreen (display)), DisplayHeight (display, DefaultScreen (display)));
            const auto shown = windows.pluginArea.getIntersection (screen);
            return shown.getPosition() != windows.pluginArea.getPosition() || shown.isEmpty() ? juce::Image() : pointer.grab (shown);
        }

        /** Lays the twin out with its skin as wide as the editor's and opens its settings
            panel, as the user opened jalv's; the panel's rows in the twin's (and the editor's
            window's) coordinates. */
        void layTwinOut (int width)
        {
            auto& skin = plugin.product().getSkin();
            skin.viewBounds.setSize (0, 0);
            skin.setScale ((width + 0.5) / skin.getWidth(), true);
            ASSERT_TRUE (waitFor ([&] { return twin->getWidth() == width; }, 5000)) << twin->getBounds().toString();
            auto& gear = dynamic_cast<FrameToolbar&> (*twin->getToolbar()).getSettingsButton();
            if (! gear.getToggleState())
                gear.triggerClick();
            ASSERT_TRUE (waitFor ([this] { return plugin.frame().getOverlay() != nullptr; }, 5000));
            juce::Desktop::getInstance().getAnimator().cancelAllAnimations (true);
            for (int i = 0; i < 1000 && MessagePump::dispatchNext(); ++i) {}
            auto* scale = findComponentWithID (*twin, "SkinScale");
            auto* reset = findComponentWithID (*twin, "SkinScaleReset");
            ASSERT_TRUE (scale != nullptr && reset != nullptr);
            scaleRow = twin->getLocalArea (scale, scale->getLocalBounds());
            auto* slider = scale->getChildComponent (0);
            scaleSlider = twin->getLocalArea (slider, slider->getLocalBounds());
            resetRow = twin->getLocalArea (reset, reset->getLocalBounds());
            auto* button = reset->getChildComponent (0);
            resetButton = twin->getLocalArea (button, button->getLocalBounds());
        }

        /** Opens the settings panel as the user does, with the gear: the twin's panel, laid
            out at the editor's width now, is what jalv's shows. */
        void openSettings()
        {
            auto& gear = dynamic_cast<FrameToolbar&> (*twin->getToolbar()).getSettingsButton();
            const auto gearArea = twin->getLocalArea (twin->getToolbar(), gear.getBounds());
            layTwinOut (twin->getWidth());
            // The twin's gear shows on with its panel open; jalv's is off until the click. Off
            // in the twin too, the gear reads lit only once JUCE in jalv shows the pointer on it.
            gear.setToggleStateAndRefresh (false);
            const bool opened = click (gearArea, [&] { return showsLike (last = shot(), *twin, resetRow); });
            gear.setToggleStateAndRefresh (true);
            ASSERT_TRUE (opened) << "the panel does not show where the twin has it; the screen: " << keep (last);
        }

        int screenWidth() const { return DisplayWidth (display, DefaultScreen (display)); }
        int screenHeight() const { return DisplayHeight (display, DefaultScreen (display)); }

        /** jalv's whole window (the socket the editor is embedded in) as far as it lies on the
            screen, and where that is. */
        juce::Image shotOfHostWindow()
        {
            XSync (display, False);
            windows = findWindows (display, jalv->pid);
            const auto shown = windows.socketArea.getIntersection ({ screenWidth(), screenHeight() });
            return shown.getPosition() != windows.socketArea.getPosition() || shown.isEmpty() ? juce::Image() : pointer.grab (shown);
        }

        /** Whether the editor's window fills jalv's socket. JUCE's wrapper sizes its window to
            each size the editor asks for at once; jalv, which keeps its own window, sizes
            the editor's back to it only when its layout runs next, after it has already
            answered pings (on a busy machine a quarter of a second later). Meanwhile the
            socket beside the smaller window still shows what the editor painted there: a
            read of the screen then looks settled, and a border found at the smaller
            window's edge lies inside the editor once jalv has given its window back. */
        bool fillsHostWindow() const { return windows.pluginArea == windows.socketArea; }

        /** Whether X gives the keyboard to the editor's window (JUCE's, or one of its own). */
        bool editorHasTheKeyboard()
        {
            ::Window focus = 0;
            int revert = 0;
            XGetInputFocus (display, &focus, &revert);
            for (auto w = focus; w != 0 && w != DefaultRootWindow (display); w = xtree::parentOf (display, w))
                if (w == windows.plugin)
                    return true;
            return false;
        }

        /** Moves jalv's top-level window as the user would, its top left corner to (x, y),
            and waits until it stands there. The window moved is the one twm has taken over
            (reparented into its frame): as jalv starts, its editor may show before any window
            around it reads as jalv's, and a move sent to that none went nowhere, the window
            staying where twm had placed it. */
        void moveWindowTo (int x, int y)
        {
            int border = 0;
            ASSERT_TRUE (waitFor ([&]
            {
                windows = findWindows (display, jalv->pid);
                const auto frame = windows.top != 0 ? xtree::parentOf (display, windows.top) : 0;
                XWindowAttributes a;
                if (frame == 0 || frame == DefaultRootWindow (display) || XGetWindowAttributes (display, frame, &a) == 0)
                    return false;
                border = a.border_width;
                return true;
            })) << "twm does not manage jalv's window: " << windows.socketArea.toString();
            XMoveWindow (display, windows.top, x, y);
            XSync (display, False);
            // Where the window stands, within twm's border around it.
            ASSERT_TRUE (waitFor ([&]
            {
                windows = findWindows (display, jalv->pid);
                return windows.socketArea.getPosition().getDistanceFrom ({ x, y }) <= border;
            })) << "jalv's window did not move to " << x << ", " << y << ": " << windows.socketArea.toString();
        }

        /** Moves jalv's window `x` pixels from the screen's left edge, where the skin at the
            largest scale the whole screen has room for would reach past the right edge. */
        void placeWindowAt (int x)
        {
            moveWindowTo (x, 40);
            if (HasFatalFailure())
                return;
            auto& skin = plugin.product().getSkin();
            ASSERT_GT (windows.pluginArea.getX() + (int) (skin.getWidth() * skin.getLargestScale()), screenWidth())
                << "the largest scale would fit from there";
        }

        /** Where the editor's window lies, for a failure message. */
        juce::String where()
        {
            return "the editor's window " + windows.pluginArea.toString() + " on a screen " + juce::String (screenWidth())
                   + " wide; the screen: " + keep (last);
        }

        /** Keeps a screen read for the failure message: where it was written. */
        juce::String keep (const juce::Image& image)
        {
            const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getChildFile ("etork-jalv-editor-" + juce::String (getpid()) + ".png");
            juce::FileOutputStream out (file);
            if (out.openedOk() && image.isValid())
            {
                out.setPosition (0);
                out.truncate();
                juce::PNGImageFormat().writeImageToStream (image, out);
            }
            return file.getFullPathName();
        }

        juce::Point<int> onScreen (juce::Point<int> inEditor) const { return windows.pluginArea.getPosition() + inEditor; }

        /** Waits for `condition` with the pointer at `at` (in the editor), moved a pixel to
            and fro on each round. JUCE in jalv acts on what it was told (a click, a size) only
            once an event reaches its window: a user's pointer never rests, and neither does
            this one. A move that came before the editor's window took the pointer's events
            went nowhere, too. */
        template <typename Condition>
        bool waitAt (juce::Point<int> at, Condition condition, int timeoutMs = 20000)
        {
            int round = 0;
            return waitFor ([&]
            {
                pointer.moveTo (onScreen (at.translated (++round % 2, 0)));
                return condition();
            }, timeoutMs);
        }

        /** Puts the pointer on the control that lies at `area` and waits until the editor
            shows it lit under the pointer: JUCE in jalv has seen the pointer there. */
        void pointAt (juce::Rectangle<int> area)
        {
            // In from outside the editor's window: JUCE reads where its window lies on the
            // screen when the pointer enters it, not when jalv's window moves.
            pointer.moveTo (windows.pluginArea.getPosition().translated (-20, 10));
            // Lit on three reads in a row: a read in the middle of a repaint differs too.
            int lit = 0;
            ASSERT_TRUE (waitAt (area.getCentre(), [&]
            {
                lit = showsLike (shot(), *twin, area, 100) ? 0 : lit + 1;
                return lit >= 3;
            })) << "the control at " << area.toString() << " never lights under the pointer; the screen: " << keep (shot());
        }

        /** Which cursor the screen shows now: X numbers each cursor image it shows. */
        unsigned long cursorSerial()
        {
            XSync (display, False);
            auto* image = XFixesGetCursorImage (display);
            const auto serial = image != nullptr ? image->cursor_serial : 0;
            if (image != nullptr)
                XFree (image);
            return serial;
        }

        /** Puts the pointer on the editor's resize border at `at` and waits until the editor
            shows a cursor of its own there (a resizing one): JUCE in jalv has taken the
            pointer in on the border before the press, as it has on a control that lights. */
        void pointAtBorder (juce::Point<int> at)
        {
            pointer.moveTo (windows.pluginArea.getPosition().translated (-20, 10));
            const auto outside = cursorSerial();
            ASSERT_TRUE (waitAt (at, [&] { return cursorSerial() != outside; }))
                << "the editor shows no cursor of its own on its border at " << at.toString() << "; the screen: " << keep (shot());
        }

        /** Sends jalv's window a ping (_NET_WM_PING) and waits for its answer: jalv's loop
            has gone round once, laying out what an editor's request for a size changed. */
        bool pingHost()
        {
            const auto protocols = XInternAtom (display, "WM_PROTOCOLS", False);
            const auto ping = XInternAtom (display, "_NET_WM_PING", False);
            XEvent e {};
            e.xclient.type = ClientMessage;
            e.xclient.window = windows.top;
            e.xclient.message_type = protocols;
            e.xclient.format = 32;
            e.xclient.data.l[0] = (long) ping;
            e.xclient.data.l[1] = CurrentTime;
            e.xclient.data.l[2] = (long) windows.top;
            e.xclient.data.l[3] = ++pings;   // comes back with the answer
            XSendEvent (display, windows.top, False, NoEventMask, &e);
            XFlush (display);
            // The answer is the same message, sent to the root window.
            return waitFor ([&]
            {
                while (XPending (display) > 0)
                {
                    XEvent answer;
                    XNextEvent (display, &answer);
                    if (answer.type == ClientMessage && answer.xclient.message_type == protocols
                        && (Atom) answer.xclient.data.l[0] == ping && answer.xclient.data.l[3] == pings)
                        return true;
                }
                return false;
            }, 5000);
        }

        /** Waits with the pointer at `at` until `condition` holds and still holds once jalv
            has answered whatever the editor asked of it (two pings later): a size it asked
            for may come back from jalv as the window jalv keeps. */
        template <typename Condition>
        bool settlesAt (juce::Point<int> at, Condition condition)
        {
            return waitAt (at, [&] { return condition() && pingHost() && pingHost() && condition(); });
        }

        /** Clicks the control at `area`, then waits with the pointer on it until `done`. */
        template <typename Condition>
        bool click (juce::Rectangle<int> area, Condition done)
        {
            pointAt (area);
            pointer.press();
            pointer.release();
            return settlesAt (area.getCentre(), done);
        }

        /** Drags the control at `area` by `distance` pixels to the right, then waits with
            the pointer where it let go until `done`. */
        template <typename Condition>
        bool drag (juce::Rectangle<int> area, int distance, Condition done)
        {
            pointAt (area);
            const auto from = area.getCentre();
            pointer.press();
            for (int step = 1; step <= 5; ++step)
                pointer.moveTo (onScreen (from.translated (distance * step / 5, 0)));
            pointer.release();
            return settlesAt (from.translated (distance, 0), done);
        }

        TemporaryDataFolders folders;
        ScopedShippedDataFolder shipped { juce::File (ETORK_SHIPPED_DATA_DIR) };
        PluginInstance plugin { false };
        std::unique_ptr<VEXOFrameGUI> twin;
        ScreenPointer pointer;
        ::Display* display = nullptr;
        std::unique_ptr<Jalv> jalv;
        HostWindows windows;
        juce::Rectangle<int> scaleRow, scaleSlider, resetRow, resetButton;
        long pings = 0;
        juce::Image last;   // the screen read last
    };
}

TEST_F (JalvEditor, theScaleRowAndResetTakeEffectBothWaysAndTheWindowsBorderStillScales)
{
    const auto opened = twin->getBounds();
    const int toolbarRow = 3;
    juce::Image last;
    int shown = 0;
    const auto where = [&] { return juce::String (shown) + " wide in the editor's window " + windows.pluginArea.toString()
                                    + ", jalv's " + windows.socketArea.toString() + "; the screen: " + keep (last); };

    openSettings();
    if (HasFatalFailure())
        return;

    // "scale" dragged up: jalv grows its window, the skin fills it.
    ASSERT_TRUE (drag (scaleSlider, scaleSlider.getWidth() / 2, [&]
    {
        last = shot();
        shown = contentWidth (last, windows.pluginArea.getWidth(), toolbarRow);
        return windows.pluginArea.getWidth() > opened.getWidth() + 100 && fillsHostWindow()
            && shown == windows.pluginArea.getWidth();
    })) << "the skin does not grow: " << where();
    const auto large = windows.pluginArea;

    // "reset ui size": the skin back at the size it opened with, whatever window jalv keeps.
    layTwinOut (large.getWidth());
    ASSERT_EQ (twin->getBounds(), large.withPosition (0, 0)) << "the twin is laid out as jalv's editor";
    ASSERT_TRUE (click (resetButton, [&]
    {
        last = shot();
        shown = contentWidth (last, windows.pluginArea.getWidth(), toolbarRow);
        return std::abs (shown - opened.getWidth()) <= 1 && backgroundBeyond (last, shown) && fillsHostWindow();
    })) << "the skin does not show at the scale it opened with: " << where();
    layTwinOut (opened.getWidth());
    ASSERT_EQ (twin->getBounds(), opened);
    ASSERT_TRUE (waitFor ([&] { return showsLike (last = shot(), *twin, opened.withHeight (scaleRow.getBottom())); }))
        << "the editor does not show as the twin at the scale it opened with; the screen: " << keep (last);

    // "scale" dragged down from there: smaller than it opened, in the window jalv keeps.
    ASSERT_TRUE (drag (scaleSlider, -scaleSlider.getWidth() / 4, [&]
    {
        last = shot();
        shown = contentWidth (last, windows.pluginArea.getWidth(), toolbarRow);
        return shown < opened.getWidth() - 50 && backgroundBeyond (last, shown) && fillsHostWindow();
    })) << "the skin does not shrink in jalv's window: " << where();
    EXPECT_EQ (windows.socketArea, large) << "jalv keeps its window";

    // The user drags jalv's window taller: the skin grows to fit it.
    XResizeWindow (display, windows.top, (unsigned int) large.getWidth(), (unsigned int) large.getHeight() + 80);
    XSync (display, False);
    ASSERT_TRUE (settlesAt ({ 10, 10 }, [&]
    {
        last = shot();
        shown = contentWidth (last, windows.pluginArea.getWidth(), toolbarRow);
        return windows.pluginArea.getHeight() >= large.getHeight() + 80 && shown == windows.pluginArea.getWidth();
    })) << "the skin does not follow jalv's window: " << where() << "; the editor's window: " << describeSize (display, windows.plugin)
        << ", jalv's socket: " << describeSize (display, windows.socket) << ", jalv's window: " << describeSize (display, windows.top);

    EXPECT_TRUE (jalv->isRunning()) << jalv->output();
}

// The pointer moves 20 pixels at a time, as a quick hand's does: the row shows the value of
// the pointer's travel since the press at every step, jalv's window keeps its size while the
// button is held, and the skin takes the value when it is let go. Up, then down past where
// it opened.
TEST_F (JalvEditor, theScaleRowFollowsCoarsePointerStepsBothWays)
{
    auto& skin = plugin.product().getSkin();
    const double opened = skin.getScale();
    const int toolbarRow = 3;
    juce::Image last;
    int shown = 0;

    openSettings();
    if (HasFatalFailure())
        return;

    double value = opened;
    // Up as far as jalv's window can grow on this screen, then down.
    for (const int steps : { 4, -7 })
    {
        SCOPED_TRACE (steps > 0 ? "up" : "down");
        // The twin laid out as jalv's editor is now, its row showing the value dragged to.
        layTwinOut (windows.pluginArea.getWidth());
        auto* row = dynamic_cast<SkinScaleRow*> (findComponentWithID (*twin, "SkinScale"));
        ASSERT_NE (row, nullptr);
        auto& slider = row->getSlider();
        const auto showing = [&slider] (double v) { slider.setValue (v, juce::dontSendNotification); };
        const double perPixel = (slider.getMaximum() - slider.getMinimum()) / slider.getMouseDragSensitivity();

        // In from outside the editor's window, as pointAt does. The row does not light
        // under the pointer: the first step shows whether the press reached it.
        showing (value);
        pointer.moveTo (windows.pluginArea.getPosition().translated (-20, 10));
        pointer.moveTo (onScreen (scaleSlider.getCentre()));
        const auto window = windows.pluginArea;
        const auto from = scaleSlider.getCentre();
        const double atPress = value;
        bool follows = true;
        pointer.press();
        for (int step = 1; follows && step <= std::abs (steps); ++step)
        {
            const int travel = 20 * step * (steps > 0 ? 1 : -1);
            pointer.moveTo (onScreen (from.translated (travel, 0)));
            value = juce::jlimit (slider.getMinimum(), slider.getMaximum(), atPress + travel * perPixel);
            follows = waitFor ([&] { showing (value); return showsLike (last = shot(), *twin, scaleSlider); });
            EXPECT_TRUE (follows) << "after " << travel << " px the row does not show " << value << "; the screen: " << keep (last);
            EXPECT_EQ (windows.pluginArea, window) << "jalv's window changed while the button was held";
        }
        pointer.release();
        ASSERT_TRUE (follows);

        // The skin grows only as far as the screen's edge from where jalv's window stands,
        // and the row then shows the scale it took.
        value = std::min (value, (screenWidth() - windows.pluginArea.getX()) / (double) skin.getWidth());
        const int expected = (int) (skin.getWidth() * value);
        ASSERT_TRUE (settlesAt (from.translated (20 * steps, 0), [&]
        {
            last = shot();
            shown = contentWidth (last, windows.pluginArea.getWidth(), toolbarRow);
            return std::abs (shown - expected) <= 2 && backgroundBeyond (last, shown) && fillsHostWindow();
        })) << "the skin shows " << shown << " wide, not " << expected << " (scale " << value << "), in the editor's window "
            << windows.pluginArea.toString() << "; the screen: " << keep (last);
    }
    EXPECT_TRUE (jalv->isRunning()) << jalv->output();
}

// jalv's window placed 82 pixels from the screen's left edge, as twm may place it on the
// 1280-pixel screen: the "scale" row dragged to its end, or the editor's border dragged far to
// the right, grows the editor only as far as the screen's right edge. A scale that fits the
// whole screen would take it 81 pixels past the edge, with "clear", help and about.
TEST_F (JalvEditor, theScaleRowGrowsItNoFurtherThanTheScreensEdgeFromWhereItsWindowStands)
{
    const auto opened = twin->getBounds();
    placeWindowAt (82);
    if (HasFatalFailure())
        return;

    openSettings();
    if (HasFatalFailure())
        return;

    // The row dragged past its end: the largest scale there is room for from here.
    ASSERT_TRUE (drag (scaleSlider, scaleSlider.getWidth() * 2, [&]
    {
        last = shot();
        return windows.pluginArea.getWidth() > opened.getWidth() + 100 && fillsHostWindow();
    })) << "the skin does not grow: " << where();
    EXPECT_LE (windows.pluginArea.getRight(), screenWidth()) << where();
    EXPECT_GE (windows.pluginArea.getRight(), screenWidth() - 8) << "it grows as far as there is room: " << where();
    EXPECT_TRUE (jalv->isRunning()) << jalv->output();
}

TEST_F (JalvEditor, itsBorderGrowsItNoFurtherThanTheScreensEdgeFromWhereItsWindowStands)
{
    const auto opened = twin->getBounds();
    placeWindowAt (82);
    if (HasFatalFailure())
        return;

    // The editor's bottom right corner dragged down and to the right: the skin keeps its
    // proportions, so the height dragged to makes the editor wider than the pointer went.
    const auto corner = juce::Point<int> (opened.getWidth() - 2, opened.getHeight() - 2);
    pointAtBorder (corner);
    if (HasFatalFailure())
        return;
    pointer.moveTo (onScreen (corner));
    pointer.press();
    for (int step = 1; step <= 5; ++step)
        pointer.moveTo (onScreen (corner.translated (20 * step, 60 * step)));
    pointer.release();
    ASSERT_TRUE (settlesAt (corner.translated (-40, -10), [&]
    {
        last = shot();
        return windows.pluginArea.getWidth() > opened.getWidth() + 100 && fillsHostWindow();
    })) << "the editor does not grow: " << where();
    EXPECT_LE (windows.pluginArea.getRight(), screenWidth()) << where();
    EXPECT_TRUE (jalv->isRunning()) << jalv->output();
}

// jalv's window at y = 400 on the 1280 × 800 screen, kept larger than the editor needs (the
// scale grew it higher up first; the window now reaches past the bottom): the "scale" row
// dragged up, a scale typed into it, the editor's border dragged and "reset ui size" each
// leave the whole editor (its status bar last) above the work area's bottom, and jalv's window
// filled with the editor's background beside it. The room is the screen from the window's top
// left corner, not the window jalv keeps.
TEST_F (JalvEditor, noChangeOfScaleTakesTheEditorPastTheWorkAreasBottom)
{
    const auto opened = twin->getBounds();
    const int toolbarRow = 3;
    int shown = 0, tall = 0;
    const auto where = [&] { return juce::String (shown) + " × " + juce::String (tall) + " of editor in jalv's window "
                                    + windows.socketArea.toString() + ", the editor's " + windows.pluginArea.toString()
                                    + "; the screen: " + keep (last); };

    // Grown near the screen's top, as far as there is room for from 100 pixels in: less than
    // the row's largest scale, so that the row dragged to its end later is a change.
    moveWindowTo (100, 20);
    if (HasFatalFailure())
        return;
    openSettings();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE (drag (scaleSlider, scaleSlider.getWidth(), [&]
    {
        last = shot();
        return windows.pluginArea.getWidth() > opened.getWidth() + 200 && fillsHostWindow()
            && contentWidth (last, windows.pluginArea.getWidth(), toolbarRow) == windows.pluginArea.getWidth();
    })) << "the skin does not grow: " << where();
    const auto kept = windows.socketArea;

    moveWindowTo (kept.getX(), 400);
    if (HasFatalFailure())
        return;
    ASSERT_GT (windows.socketArea.getBottom(), screenHeight()) << "jalv's window reaches past the bottom";

    // Settled once the editor's content (as wide as the toolbar, as high as the twin laid out
    // at that width) is as wide as expected, lies above the screen's bottom, and jalv's window
    // around it is the editor's background.
    const auto fitsAndFills = [&] (auto expected)
    {
        return [&, expected]
        {
            last = shotOfHostWindow();
            if (! last.isValid())
                return false;
            shown = contentWidth (last, windows.pluginArea.getWidth(), toolbarRow);
            if (shown < 100 || ! expected (shown))
                return false;
            // The twin is laid out from the toolbar's width, to which the skin's is truncated:
            // it may come out a pixel taller than the editor it stands for.
            layTwinOut (shown);
            tall = twin->getHeight();
            return std::abs (twin->getWidth() - shown) <= 1 && windows.socketArea.getY() + tall <= screenHeight() + 1
                && filledBeyond (last, shown, tall) && fillsHostWindow();
        };
    };
    const auto anyWidth = [] (int) { return true; };
    const auto typeScale = [&] (std::initializer_list<unsigned long> keys)
    {
        // X gives the editor's window the keyboard before the field opens: given later, it
        // hands JUCE's focus back to the editor, away from the field.
        layTwinOut (shown);
        const auto label = juce::Point<int> (scaleRow.getX() + 10, scaleRow.getCentreY());
        pointer.moveTo (onScreen (label));
        pointer.press();
        pointer.release();
        ASSERT_TRUE (waitAt (label, [&] { return editorHasTheKeyboard(); })) << "the editor did not take the keyboard";
        // The field's grey covers the bar's light fill once it opens.
        const auto fill = scaleSlider.getPosition().translated (4, scaleSlider.getHeight() / 2);
        pointer.moveTo (onScreen (scaleSlider.getCentre()));
        pointer.press();
        pointer.release();
        ASSERT_TRUE (waitAt (scaleSlider.getCentre(), [&] { return shot().getPixelAt (fill.x, fill.y).getBrightness() < 0.45f; }))
            << "the field did not open; the screen: " << keep (shot());
        for (const auto key : keys)
            pointer.typeKey (key);
        pointer.typeKey (XK_Return);
    };
    // Drags the editor's right border by `distance`.
    const auto dragBorder = [&] (int distance)
    {
        const auto border = juce::Point<int> (windows.pluginArea.getWidth() - 2, 100);
        pointAtBorder (border);
        if (HasFatalFailure())
            return;
        pointer.moveTo (onScreen (border));
        pointer.press();
        for (int step = 1; step <= 10; ++step)
            pointer.moveTo (onScreen (border.translated (distance * step / 10, 0)));
        pointer.release();
    };

    // The "scale" row dragged to its end: the largest scale there is room for from y = 400.
    layTwinOut (kept.getWidth());
    ASSERT_TRUE (drag (scaleSlider, scaleSlider.getWidth(), fitsAndFills (anyWidth))) << "the row: " << where();
    const int largest = shown;
    EXPECT_LT (largest, kept.getWidth() - 100) << "the row's largest scale fits the room, not the window jalv keeps";

    // Typed: 0.4 is shown as typed (the panel still shows the row there); 0.9 comes down to
    // the largest there is room for.
    auto& skin = plugin.product().getSkin();
    const int atTypedScale = (int) (skin.getWidth() * 0.4);
    typeScale ({ XK_0, XK_period, XK_4 });
    ASSERT_TRUE (settlesAt (scaleSlider.getCentre(), fitsAndFills ([=] (int w) { return std::abs (w - atTypedScale) <= 2; })))
        << "typed 0.4: " << where();
    typeScale ({ XK_0, XK_period, XK_9 });
    ASSERT_TRUE (settlesAt (scaleSlider.getCentre(), fitsAndFills ([=] (int w) { return std::abs (w - largest) <= 2; })))
        << "typed 0.9: " << where();

    // The border (the edge of the window jalv keeps) dragged in far, then a little: that
    // still asks for more than there is room for.
    dragBorder (-600);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE (settlesAt ({ 20, 100 }, fitsAndFills ([=] (int w) { return w < largest - 100; }))) << "the border in: " << where();
    dragBorder (-100);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE (settlesAt ({ 20, 100 }, fitsAndFills ([=] (int w) { return w >= largest - 2; }))) << "the border out: " << where();

    // "reset ui size" from a smaller scale: the scale the editor opened at, as far as there is
    // room for it from here.
    typeScale ({ XK_0, XK_period, XK_4 });
    ASSERT_TRUE (settlesAt (scaleSlider.getCentre(), fitsAndFills ([=] (int w) { return std::abs (w - atTypedScale) <= 2; })))
        << "typed 0.4: " << where();
    layTwinOut (shown);
    const int reset = std::min (opened.getWidth(), largest);
    ASSERT_TRUE (click (resetButton, fitsAndFills ([=] (int w) { return std::abs (w - reset) <= 2; }))) << "reset: " << where();

    EXPECT_TRUE (jalv->isRunning()) << jalv->output();
}

// The "scale" row dragged to its end grows jalv's window as far as there is room for; "reset
// ui size" then shows the skin at its own size in the window jalv keeps, the editor's
// background around it; the row dragged to its end again asks for the whole window jalv
// kept, the size the editor has already, and the bars follow the skin to the window's edge.
TEST_F (JalvEditor, aResetAndTheScaleThatGrewTheWindowChosenAgainEachFillIt)
{
    const auto opened = twin->getBounds();
    const int toolbarRow = 3;
    int shown = 0;
    const auto where = [&] { return juce::String (shown) + " wide in jalv's window " + windows.socketArea.toString()
                                    + ", the editor's " + windows.pluginArea.toString() + "; the screen: " + keep (last); };
    // How wide the content shows in jalv's whole window: where jalv's own colour shows beside
    // the editor, that is the window's width.
    const auto shownInHostWindow = [&]
    {
        last = shotOfHostWindow();
        shown = last.isValid() ? contentWidth (last, windows.socketArea.getWidth(), toolbarRow) : 0;
        return shown;
    };

    openSettings();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE (drag (scaleSlider, scaleSlider.getWidth() * 2, [&]
    {
        return shownInHostWindow() > opened.getWidth() + 100 && fillsHostWindow()
            && shown == windows.socketArea.getWidth();
    })) << "the skin does not grow: " << where();
    const auto kept = windows.socketArea;

    layTwinOut (kept.getWidth());
    ASSERT_TRUE (click (resetButton, [&]
    {
        return std::abs (shownInHostWindow() - opened.getWidth()) <= 1 && filledBeyond (last, shown, opened.getHeight()) && fillsHostWindow();
    })) << "reset: " << where();
    EXPECT_EQ (windows.socketArea, kept) << "jalv keeps its window";

    layTwinOut (opened.getWidth());
    ASSERT_TRUE (drag (scaleSlider, scaleSlider.getWidth() * 2, [&] { return shownInHostWindow() == kept.getWidth(); }))
        << "the bars do not follow the skin to the window's edge: " << where();
    EXPECT_EQ (windows.socketArea, kept);
    EXPECT_TRUE (jalv->isRunning()) << jalv->output();
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    // The display of the user's report: 1280 × 800.
    VirtualDisplay display;
    if (std::getenv ("ETORK_JALV_URI") != nullptr && ! display.start (1280, 800))
    {
        std::cerr << display.getError() << "\n";
        return 1;
    }
    const juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
