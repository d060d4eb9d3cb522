#pragma once

#include "model/HistorySource.h"
#include "model/LockSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The one floating popup of the editor: a translucent black window that shows a single
    content component under an owner component, fades in when shown and fades out a second
    after the mouse has left it (or when asked).

    It sits centred under the owner, inside the owner's top-level window: above the owner
    when there is no room below, and moved sideways to stay inside. Showing new content
    deletes the old. Because the popup is not inside the editor, it answers the lock and
    history lookups of its content with those of its owner. Message thread only. */
class CompPopup : public juce::DeletedAtShutdown,
                  public juce::Component,
                  public juce::Timer,
                  public juce::ChangeListener,
                  public juce::ComponentListener,
                  public LockSource,
                  public HistorySource
{
public:
    CompPopup();
    ~CompPopup() override;

    JUCE_DECLARE_SINGLETON (CompPopup, false)

    /** The alpha of a popup that is shown. */
    static constexpr float shownAlpha = 0.7f;
    /** The length of a fade, in milliseconds. */
    static constexpr int fadeMs = 500;

    /** Shows the content (which the popup takes, deleting the previous one) under the owner
        and fades in; a null content or owner keeps the current one. */
    static void showPopup (std::unique_ptr<juce::Component> content, juce::Component* owner);

    /** Fades the popup out at once for a delay of 0, else after the delay unless the mouse
        enters it first. Does nothing when no popup has been made. */
    static void closePopup (int delayMs);

    /** The content shown (or kept while hidden), or null. */
    juce::Component* getContent() const noexcept { return content.get(); }
    /** The component the popup shows under, or null once it is gone. */
    juce::Component* getOwner() const noexcept { return owner.get(); }
    /** The alpha the popup is heading for: shownAlpha while shown or fading in, else 0. */
    float getTargetAlpha() const noexcept { return targetAlpha; }

    /** Where the popup goes for the owner's current place: centred under it, flipped above it
        when there is no room below in the owner's top-level window, and kept inside that
        window sideways. Empty without an owner or content. */
    juce::Rectangle<int> getTargetBounds() const;

    void paint (juce::Graphics& g) override;
    void timerCallback() override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
    void componentBeingDeleted (juce::Component& component) override;

    /** The processing lock of the owner's editor (a process-wide one once the owner is gone). */
    juce::CriticalSection& getLock() override;
    std::unique_ptr<HeldWork> holdSlowWork() override;
    /** The undo history of the owner's editor, or null. */
    VEXOHistory* getHistory() override;

private:
    void showUnderOwner();
    void fadeOut();

    float targetAlpha = 0.0f;
    juce::WeakReference<juce::Component> owner;
    std::unique_ptr<juce::Component> content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompPopup)
};
