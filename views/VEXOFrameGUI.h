#pragma once

#include "frame/ProductSource.h"
#include "model/AsyncFileChooser.h"
#include "model/ContextEditorManager.h"
#include "model/HelpRenderer.h"
#include "model/HistorySource.h"
#include "model/LockSource.h"
#include "model/UIStateSource.h"
#include "toolkit/AudioDragAndDropContainer.h"
#include "toolkit/LayoutSlotProvider.h"
#include "toolkit/VEXOCommandTarget.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_opengl/juce_opengl.h>

#include <memory>

class AboutBox;
class Product;
class RichTextComp;
class Skin;
class StatusBar;
class VEXOFrame;

/** The editor window of one instance: the product's toolbar on top, the product's view in
    the middle (layout slot "product") and the status bar at the bottom, with a resize
    border around it all. It hands the views inside it the frame's undo history, processing
    lock, layout slots, context-editor manager and help renderer, dims everything while
    "power" is off, and draws through OpenGL when the product's "openGL" is on as it opens.

    Its size lives in the frame, so a re-opened editor has the last one. Without a skin it
    never opens below the stored size nor shrinks below 900 × 556, whatever size the
    product's view asks for; with a skin it takes the skin page's size, and the border keeps
    the skin's proportions with the bars added. The limits reach the host through the
    editor's constrainer.

    In a host's window (the editor has a parent: the plug-in wrapper's), a skin page that
    changes its scale makes the editor ask the host for the new size. A host that keeps its
    window larger instead, or hands back a larger window it gave before (jalv and Ardour
    never shrink theirs; Ardour's VST3 windows go back to the size they opened with), leaves
    the skin at the scale chosen, in the window's top left corner; a window smaller than the
    size asked (a host that does not grow it) and any other size the host gives later (the
    user dragged the window's border) scale the skin to fit the window.

    It follows the frame's and "power"'s change messages: each builds what is missing and
    lays out again. The host owns it; the frame outlives it, but an editor whose frame or
    product is gone does nothing harmful. */
class VEXOFrameGUI : public juce::AudioProcessorEditor,
                     public juce::Button::Listener,
                     public juce::ChangeListener,
                     public AudioDragAndDropContainer,
                     public VEXOCommandTarget,
                     public LayoutSlotProvider,
                     public HistorySource,
                     public LockSource,
                     public HelpRenderer,
                     public ContextEditorManager::Source,
                     public UIStateSource,
                     public ProductSource,
                     public AsyncFileChooser::Listener
{
public:
    /** The slot the product's view is registered under. */
    static constexpr const char* productSlot = "product";
    /** The smallest editor without a skin, in pixels. */
    static constexpr int minimumWidth = 900;
    static constexpr int minimumHeight = 556;

    explicit VEXOFrameGUI (VEXOFrame& frame);
    ~VEXOFrameGUI() override;

    /** The frame, or null once it is gone. */
    VEXOFrame* getFrame() const;
    Product* getProduct() override;
    juce::XmlElement* getUIState() override;

    VEXOHistory* getHistory() override;
    juce::CriticalSection& getLock() override;
    std::unique_ptr<HeldWork> holdSlowWork() override;
    ContextEditorManager* getContextEditorManager() override;

    /** The product's "helpDelay" in milliseconds. */
    int getHelpDelay() override;
    /** Puts the source's help view (a parameter control's help row) into the status bar. */
    void showHelp (HelpCompSource* source) override;
    /** Puts the component's help text (its help entry, else its tooltip) into the status
        bar as one centred line, as much of it as reads whole there (StatusBar::createHelpLine).
        A component without either leaves the bar as it is. */
    void showHelp (juce::Component* component) override;
    /** Opens the value editor of the help row shown in the status bar, when one shows. */
    void editHelpValue() override;

    /** Measures the room on the screen anew (roomOnScreenChanged). Pointing at a control
        with a tooltip asks for its help after the help delay;
        pointing at one without cancels what is pending. Parameter controls ask for
        themselves. Pointing anywhere outside the control the status bar explains (or the
        one whose help is pending) clears the bar (and cancels that help), except inside
        the status bar itself, whose help row stays to be edited. */
    void mouseEnter (const juce::MouseEvent& e) override;
    /** The pointer leaving the editor clears the status bar as leaving a control does. */
    void mouseExit (const juce::MouseEvent& e) override;
    /** A chooser has closed: help for the control that opened it goes unless the pointer is
        still there (while a chooser is open, JUCE tells nobody the pointer left). */
    void chooserClosed() override;
    /** While "showHelp" is on, or Ctrl and Alt are held, the help bubble explains the
        control under the mouse; it never takes the keyboard focus. */
    void mouseMove (const juce::MouseEvent& e) override;

    /** The help bubble shown now, or null. */
    juce::CallOutBox* getHelpBubble() const noexcept { return helpBubble.get(); }
    RichTextComp* getBubbleText() const noexcept { return bubbleText.get(); }

    //==============================================================================
    /** Undo (9) and redo (10) are described from the history and active while it can undo
        or redo; the other commands come from the command table. */
    void getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    /** 5 exports the state to a chosen file; 7 and 12 reset the instance once the user
        agrees to lose the undo history; 9 and 10 undo and redo under the processing lock;
        15 toggles the frame's full-screen flag; 6, 8 and 13 do nothing. Other commands go to
        the next target. Never quits the host. */
    bool perform (const InvocationInfo& info) override;
    /** Ctrl+Z and Ctrl+Y undo and redo while the history can; every other key, the host's
        own commands' among them (save, open, new, quit, print, full screen), travels on to
        the host. The settings panel offers reset and export instead. */
    bool keyPressed (const juce::KeyPress& key) override;

    void buttonClicked (juce::Button*) override {}

    /** Builds what is missing (toolbar, product view), sizes or lays out, re-shows a kept
        overlay and repaints. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    void paint (juce::Graphics& g) override;
    /** The shade over everything while "power" is off. */
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    /** A skin page that changes its size sizes the editor; any other view is laid out again. */
    void childBoundsChanged (juce::Component* child) override;
    /** A press anywhere on the editor (or the pointer entering a control) measures its room
        on the screen anew, before whatever the press changes (roomOnScreenChanged). The skin
        follows the editor's own border, up to the room; each size the border gives is
        asked of the host, whose answer is read as for a new scale. */
    void mouseDown (const juce::MouseEvent& e) override;
    /** Placed in a window, the editor learns its display: the skin is fitted to it. */
    void parentHierarchyChanged() override;

    /** The size limits: 900 × 556 at least without a skin; with one, the aspect ratio of the
        skin with the bars added, and at most the room the editor has on the screen
        (getRoomOnScreen). */
    void updateConstrainer();

    /** The work area of the display the editor is on (the main display's before it is on
        one); empty without a display. */
    juce::Rectangle<int> getScreenWorkArea() const;
    /** Where the editor may grow: a host grows its window to the right and downwards, so on
        a screen that is the work area from the editor's top left corner to the area's right
        and bottom edges (at least a pixel), whatever size the host's window has: a window
        the host keeps larger than the editor needs is no room, and may reach past the edge
        already. What shows keeps its size when the window moves; the scales chosen from
        then on fit the room. The whole work area while the editor shows on no screen. */
    juce::Rectangle<int> getRoomOnScreen() const;
    /** The room of an editor whose top left corner is at `topLeft` on a screen with that work
        area (getRoomOnScreen); empty without a work area. */
    static juce::Rectangle<int> getRoomFrom (juce::Rectangle<int> workArea, juce::Point<int> topLeft);
    /** The editor may have moved on the screen (its window did): the scales the user chooses
        for the skin and the border's limits follow the room it has now; what shows keeps
        its size. JUCE learns where an editor in a host's window lies when the pointer
        enters it: the press that changes the scale or drags the border comes after that. */
    void roomOnScreenChanged();

    /** The status bar's height for the product view's width (the editor's without a view). */
    int getStatusBarHeight() const;
    /** The status bar's height for a width: 28 pixels above 300, taller below (48 up to
        300, 72 up to 200, and so on: the unit times 600 / width), times the bar scale. */
    static int getStatusBarHeight (int width);

    /** Editors up to this wide show their bars as they are laid out (pixels). */
    static constexpr int barsReferenceWidth = 960;
    /** How much larger the toolbar and the status bar are drawn in an editor of the width:
        1 up to barsReferenceWidth, in proportion to the width beyond, so that their text
        and icons grow with a skin that grows on a large screen. */
    static double getBarScale (int width);

    StatusBar* getStatusBar() const noexcept { return statusBar.get(); }
    juce::Component* getToolbar() const noexcept { return toolbar.get(); }
    juce::Component* getProductView() const noexcept { return productView.get(); }
    /** The about box over everything, shown while the frame asks for it. */
    AboutBox& getAboutBox() noexcept { return *aboutBox; }
    juce::ResizableBorderComponent& getResizer() noexcept { return resizer; }
    juce::ComponentBoundsConstrainer& getEditorConstrainer() noexcept { return constrainer; }

    /** True while OpenGL drawing is attached (the product's "openGL" was on at opening). */
    bool isUsingOpenGL() const;

private:
    /** Fills the command list: 5, 6, 8, 7, 9, 10, 12, 13, 15. */
    void addEditorCommands();
    /** Undoes or redoes under the processing lock. */
    void stepHistory (bool undo);

    /** The toolbar's height for a width (0: for the editor's width); 0 without a toolbar. */
    int getToolbarHeight (int width) const;
    /** The same before the bar scale: the height the toolbar is laid out at. */
    int getLaidOutToolbarHeight (int width) const;
    /** The toolbar and the status bar (when there is one) together, at `width`. */
    int getBarsHeight (int width) const;
    /** Whether the product shows a skin page, whose size the editor follows. */
    bool productHasSkin() const;
    /** Gives the skin of the product's page the room the editor's display leaves it beside
        the bars, so that the editor never opens or grows larger than the screen. */
    void fitSkinToScreen();
    /** The skin of the product's page, or null. */
    Skin* getPageSkin() const;
    /** The room the skin's page has in `area` beside the bars, which grow as the editor
        narrows (and as it widens past barsReferenceWidth): measured at the width the page
        takes at the largest scale that fits, until that width no longer changes them. */
    juce::Rectangle<int> getPageRoomIn (juce::Rectangle<int> area, const Skin& skin) const;
    /** The area to lay the editor out in: the whole editor, or the size it asked for while
        the host gives a window at least as large that it has given since the user last
        resized it, or the one it opened with. Reads the host's answer to the last size
        asked for from the window it gives; any other window is the user's resize, which
        the skin follows. */
    juce::Rectangle<int> readHostsAnswer();
    /** Takes `bounds` (in the host's window), asking the host for that size: the host's
        window now is noted, and the size the editor takes meanwhile is no answer. Bounds
        it has already lay it out again, so that the bars follow the page. */
    void askHost (juce::Rectangle<int> bounds);
    /** The pointer is over `underPointer` (null: outside the editor): help shown or pending
        for a control it has left goes. */
    void forgetHelpLeftBehind (juce::Component* underPointer);

    juce::OpenGLContext openGLContext;
    juce::WeakReference<VEXOFrame> frame;
    std::unique_ptr<StatusBar> statusBar;
    std::unique_ptr<AboutBox> aboutBox;
    /** The limits of updateConstrainer. The editor's own border keeps to all of them, and
        each size it gives is asked of the host as a new scale's is (askHost); a window the
        host gives in their name (JUCE's LV2 wrapper fits the editor to each of its windows
        through them), during a drag of the border too, is taken whole above the minimum
        size: the editor fills it, painting its background beside a skin whose proportions
        leave room, where the proportions would leave a strip of the host's window
        unpainted. */
    class Constrainer : public juce::ComponentBoundsConstrainer
    {
    public:
        explicit Constrainer (VEXOFrameGUI& e) : editor (e) {}
        void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& old, const juce::Rectangle<int>& limits,
                          bool stretchingTop, bool stretchingLeft, bool stretchingBottom, bool stretchingRight) override;
        void applyBoundsToComponent (juce::Component& component, juce::Rectangle<int> bounds) override;

        bool fromBorder = false;   // set while the border gives a size

    private:
        VEXOFrameGUI& editor;
    };

    /** The editor's own border, which tells the limits the sizes are its. */
    class Border : public juce::ResizableBorderComponent
    {
    public:
        Border (VEXOFrameGUI& e, Constrainer& c) : juce::ResizableBorderComponent (&e, &c), constrainer (c) {}
        void mouseDrag (const juce::MouseEvent& e) override;

    private:
        Constrainer& constrainer;
    };

    Constrainer constrainer { *this };
    Border resizer { *this, constrainer };
    std::unique_ptr<juce::Component> toolbar;
    std::unique_ptr<juce::Component> productView;
    std::unique_ptr<juce::CallOutBox> helpBubble;
    std::unique_ptr<RichTextComp> bubbleText;      // the last bubble's content
    juce::Component::SafePointer<juce::Component> bubbleComponent;   // what the bubble explains
    juce::Component::SafePointer<juce::Component> helpShownFor;      // what the status bar explains
    bool layingOut = false;   // set while resized() places the children
    juce::Rectangle<int> pageLaidOut;   // where resized() last put the product's view
    juce::Rectangle<int> asked;         // the size last asked of the host, until the host gives another
    juce::Array<juce::Rectangle<int>> windowsGiven;   // the host's windows (the wrapper's sizes) since the user's last resize
    juce::Rectangle<int> windowOpened;  // the first window the host gave, which Ardour hands back whatever the user did since
    bool askingHost = false;            // set while the editor sizes itself to what it asks

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VEXOFrameGUI)
};
