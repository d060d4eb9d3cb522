// JUCE's GUI basics module, compiled here in place of JUCE's own juce_gui_basics.cpp (first in
// the file: jucebend/ModuleSource.h), followed by what JuceGuiBasics.h hands out of it.
#define JUCEBEND_MODULE_SOURCE <juce_gui_basics/juce_gui_basics.cpp>
#include "jucebend/ModuleSource.h"

#undef Expose // Xlib's name for an event, which JUCE's source brings in

#include "jucebend/Expose.h"
#include "jucebend/JuceGuiBasics.h"

namespace jucebend
{
    JUCEBEND_EXPOSE_MEMBER (DesktopInstance, &juce::Desktop::instance)
    JUCEBEND_EXPOSE_MEMBER (VBlankListenersOf, &juce::ComponentPeer::vBlankListeners)
    JUCEBEND_EXPOSE_MEMBER (RepainterOf, &juce::LinuxComponentPeer::repainter)
    JUCEBEND_EXPOSE_MEMBER (RepaintTimerOf, &juce::LinuxComponentPeer::vBlankManager)
    JUCEBEND_EXPOSE_MEMBER (StartRepaintTimerOf, &juce::LinuxComponentPeer::updateVBlankTimer)
    JUCEBEND_EXPOSE_MEMBER (RegionsWaitingOf, &juce::LinuxComponentPeer::LinuxRepaintManager::regionsNeedingRepaint)
    JUCEBEND_EXPOSE_MEMBER (ImageOf, &juce::LinuxComponentPeer::LinuxRepaintManager::image)

    namespace repaintTimers
    {
        namespace
        {
            /** Whether a round of the window's timer has anything to do: paint a region
                waiting, take in the screen's word that an image it was sent has arrived
                (JUCE paints no more until it has), call a VBlankAttachment, or let the
                image go three seconds after the last paint. */
            bool hasWork (juce::LinuxComponentPeer& peer, juce::XWindowSystem& windowSystem)
            {
                const auto& repainter = *(peer.*memberOf (RepainterOf{}));
                return ! (repainter.*memberOf (RegionsWaitingOf{})).isEmpty()
                    || windowSystem.getNumPaintsPendingForWindow (peer.getWindowHandle()) > 0
                    || ! (peer.*memberOf (VBlankListenersOf{})).isEmpty()
                    || ! (repainter.*memberOf (ImageOf{})).isNull();
            }
        }

        void restWhereIdle()
        {
            if (! juce::MessageManager::existsAndIsCurrentThread())
                return;
            // Asking JUCE's desktop for its windows would make it, and it opens the display.
            auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
            if (*memberOf (DesktopInstance{}) == nullptr || windowSystem == nullptr)
                return;

            for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
            {
                auto* peer = dynamic_cast<juce::LinuxComponentPeer*> (juce::ComponentPeer::getPeer (i));
                if (peer == nullptr || peer->*memberOf (RepainterOf{}) == nullptr) // no X window: JUCE runs no timer for it
                    continue;

                juce::Timer& timer = peer->*memberOf (RepaintTimerOf{});
                const bool work = hasWork (*peer, *windowSystem);
                if (work && ! timer.isTimerRunning())
                    (peer->*memberOf (StartRepaintTimerOf{}))(); // at the screen's rate, as JUCE starts it
                else if (! work && timer.isTimerRunning())
                    timer.stopTimer();
            }
        }
    }
}
