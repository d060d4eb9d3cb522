#pragma once

#include "toolkit/ContentSizedComponent.h"

class PresetListBase;

/** The snapshots of one preset list as a row of numbered square buttons, the newest at the
    left. A click on a number (a press and a release on it) loads that snapshot into the
    instance as one undo step ("load snapshot"); a click with alt deletes it (no undo step). The row is as wide as its
    buttons; the preset bar reads its width for its own layout.

    It rebuilds its buttons at every change message of the list, so the numbers follow the
    order of the snapshots. It holds the list weakly. Message thread only. */
class SnapshotListGUI : public ContentSizedComponent,
                        public juce::ChangeListener
{
public:
    explicit SnapshotListGUI (PresetListBase* list);
    ~SnapshotListGUI() override;

    /** Component ID of every snapshot button. */
    static constexpr const char* buttonId = "SnapShotLoadButton";

    /** Acts on the release, over the same button, of a press that began on a snapshot
        button. */
    void mouseUp (const juce::MouseEvent& e) override;
    /** Rebuilds the buttons. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    /** The width of the newest buttons that fit whole within `room` pixels: the row shows
        those when the bar has less room than all of them need. */
    int widthOfNewestWithin (int room) const;

    /** Keeps every button a square of the row's height (never narrower than the look's
        size unit), however high the row was when the button was made. */
    void resized() override;

private:
    /** The index of the button that is or holds the component; -1 for none. */
    int indexOfButtonAt (juce::Component* component) const;

    juce::WeakReference<PresetListBase> list;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SnapshotListGUI)
};
