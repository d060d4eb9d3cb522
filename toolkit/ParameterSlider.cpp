#include "toolkit/ParameterSlider.h"

#include "model/HelpRenderer.h"
#include "model/LockSource.h"
#include "model/Parameter.h"
#include "model/ParameterGroup.h"
#include "model/VEXOHistory.h"
#include "toolkit/CompPopup.h"
#include "toolkit/ParameterAnalyzer.h"
#include "toolkit/ParameterPopup.h"
#include "toolkit/SVGIcon.h"
#include "toolkit/TarnyLook.h"

namespace
{
    constexpr int readoutMs = 500;       // how long a change shows the value text
    constexpr int popupCloseMs = 1000;   // how long the value popup stays after a gesture

    /** Whether the control sits in the floating popup itself: its gestures must not close
        the popup under the mouse. */
    bool isInsidePopup (const juce::Component& c)
    {
        auto* popup = CompPopup::getInstanceWithoutCreating();
        return popup != nullptr && popup->isParentOf (&c);
    }
}

ParameterSlider::ParameterSlider (Parameter* p, const juce::String& labelText, bool showValue)
    : juce::Label ({}, {}), label (labelText), alwaysShowValue (showValue)
{
    jassert (p != nullptr);
    if (p != nullptr)
    {
        setTooltip (p->getHelpText());
        setComponentID (p->getTranslationKey());
    }
    setOpaque (true);
    setBufferedToImage (true);
    setEditable (false, true, false);
    setRepaintsOnMouseActivity (true);
    addAndMakeVisible (overlay);
    setParameter (p);
}

ParameterSlider::~ParameterSlider()
{
    stopTimer();
    // An action cut short still leaves its step, and the host hears the control let go.
    pressGesture.reset();
    wheelGesture.reset();
    if (auto* p = parameter.get())
        p->removeChangeListener (this);
    parameters.clear();
    parameter = nullptr;
}

void ParameterSlider::setParameter (Parameter* p)
{
    parameter = p;
    parameters.clear();
    parameters.add (p);
    if (p != nullptr)
        p->addChangeListener (this);
    changeListenerCallback (nullptr);
}

Parameter* ParameterSlider::getParameter() const
{
    return parameter.get();
}

juce::String ParameterSlider::getSliderName() const
{
    if (label.isNotEmpty())
        return label;
    if (auto* p = parameter.get())
        if (auto* converter = p->getTextConverter())
            return converter->convertToName (p);
    return {};
}

template <typename Fn>
void ParameterSlider::forEachLocked (Fn&& f)
{
    for (auto& ref : parameters)
        if (auto* p = ref.get())
        {
            const LockSource::ScopedChange change (this);
            f (*p);
        }
}

void ParameterSlider::storeStartValues()
{
    for (int i = parameters.size(); --i >= 0;)
        if (auto* p = parameters.getReference (i).get())
            p->storeStartValue();
}

void ParameterSlider::setValueOfAll (double value)
{
    auto* history = VEXOHistory::findHistory (this);
    for (int i = parameters.size(); --i >= 0;)
        if (auto* p = parameters.getReference (i).get())
        {
            const LockSource::ScopedChange change (this);
            p->setValue (history, {}, true, value);
        }
}

std::unique_ptr<ParameterGesture> ParameterSlider::beginGesture (const juce::String& transactionName)
{
    return std::make_unique<ParameterGesture> (VEXOHistory::findHistory (this), transactionName, parameters);
}

void ParameterSlider::recordUndoForAll (const juce::String& transactionName)
{
    auto* history = VEXOHistory::findHistory (this);
    for (auto& ref : parameters)
        if (auto* p = ref.get())
            p->recordParameterUndo (history, transactionName);
}

void ParameterSlider::setIconName (const juce::String& name)
{
    if (name == iconName)
        return;

    if (name.isNotEmpty())
    {
        iconPath = SVGIcon::getInstance()->sprites.getSpritePath (name);
        resized();
    }
    else
    {
        iconPath.clear();
    }
    iconName = name;
}

bool ParameterSlider::opensPopup()
{
    return ParameterGroup::findParameterGroup (this)->isShowingReadouts() && ! iconPath.isEmpty() && ! popupDisabled;
}

std::unique_ptr<juce::Component> ParameterSlider::createHelpComponent()
{
    return std::make_unique<ParameterAnalyzer> (parameter.get());
}

bool ParameterSlider::takesEdits() const
{
    // JUCE hands a disabled component its mouse events too.
    return parameter != nullptr && isEnabled();
}

bool ParameterSlider::skipsChoices (const Parameter& p) const
{
    // Choices are not dragged or wheeled on a visible control; an invisible one laid over
    // a skin's image strip moves them too.
    return getAlpha() != 0.0f && p.getNumOptions() > 0 && ! p.isContinuous();
}

//==============================================================================
void ParameterSlider::mouseEnter (const juce::MouseEvent&)
{
    if (parameter == nullptr)
        return;

    changeListenerCallback (nullptr);
    HelpRenderer::showHelpFor (this, this, true);
}

void ParameterSlider::mouseExit (const juce::MouseEvent&)
{
    HelpRenderer::showHelpFor (nullptr, this, true);
}

void ParameterSlider::mouseDown (const juce::MouseEvent& e)
{
    if (! takesEdits())
        return;

    HelpRenderer::showHelpFor (this, this, false);
    dragMovedVertically = false;
    pressGesture.reset();
    pressGesture = beginGesture (getSliderName());

    if (e.mods.isLeftButtonDown() && opensPopup())
        ParameterPopup::showFor (parameter.get(), this, false);
}

void ParameterSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! takesEdits())
        return;

    // Sideways movement never changes the value; but a drag that comes back level with the
    // press after moving vertically takes the value back to where it was, so that a gesture
    // that returns to its start leaves the value untouched and records nothing.
    const int dy = e.getDistanceFromDragStartY();
    if (dy == 0 && ! dragMovedVertically)
        return;
    dragMovedVertically = true;

    forEachLocked ([&] (Parameter& p)
    {
        if (! skipsChoices (p))
            p.setFromDrag (-dy, p.getStepSize (e.mods, false));
    });
}

void ParameterSlider::mouseUp (const juce::MouseEvent& e)
{
    if (! isInsidePopup (*this))
        CompPopup::closePopup (popupCloseMs);

    auto* p = parameter.get();
    if (p == nullptr || ! takesEdits())
    {
        pressGesture.reset();
        return;
    }

    // The press's edit ends with the release, recording the press's one step. The reset
    // and the toggle keep the start values of the press: after a drag, undoing the
    // gesture returns to where it began, not to where the drag had taken the value.
    auto gesture = pressGesture != nullptr ? std::move (pressGesture) : beginGesture (getSliderName());

    if (e.mods.isCommandDown())
    {
        forEachLocked ([] (Parameter& q) { q.setValue (nullptr, {}, true, q.getDefaultValue()); });
    }
    else if (p->isShownAsChoice() && p->getNumOptions() == 2)
    {
        forEachLocked ([] (Parameter& q)
        {
            const auto& o = q.getOptions();
            if (o.size() < 2)
                return;
            const double first = o.getUnchecked (0)->getValue();
            q.setValue (nullptr, {}, true, q.getValue() == first ? o.getUnchecked (1)->getValue() : first);
        });
    }
    else if (e.getDistanceFromDragStart() == 0)
    {
        const int option = e.mods.isPopupMenu() ? -1 : getOptionAt (e);
        if (option >= 0)
        {
            // Chosen by the click itself: within the press's edit, as the menu would choose it.
            p->handleParameterMenuResult (option + 1, *this);
        }
        else if (e.mods.isPopupMenu() || p->getNumOptions() > 0)
        {
            // The press ends here: a choice made in the menu, later, is an edit of its own.
            gesture.reset();
            p->showParameterMenu (this);
        }
    }
}

void ParameterSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    auto* p = parameter.get();
    if (p == nullptr || ! takesEdits())
        return;

    if (opensPopup())
    {
        ParameterPopup::showFor (p, this, true);
    }
    else if (getAlpha() != 0.0f && getWidth() > getHeight())
    {
        if (! e.mods.isShiftDown() && ! p->isShownAsChoice())
            juce::Label::mouseDoubleClick (e);
    }
    else
    {
        HelpRenderer::editHelpValueFor (this);
    }
}

void ParameterSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (wheel.deltaX != 0.0f || wheel.deltaY == 0.0f || e.originalComponent != this)
        return;
    auto* p = parameter.get();
    if (p == nullptr || ! takesEdits() || skipsChoices (*p))
        return;

    // One edit for the run of notches, one undo entry per notch in its transaction.
    if (wheelGesture == nullptr)
        wheelGesture = beginGesture ("change \"" + getSliderName() + "\"");
    wheelGesture->storeStartValues();

    const double direction = wheel.deltaY < 0.0f ? -1.0 : 1.0;
    forEachLocked ([&] (Parameter& q) { q.setFromDrag (direction, q.getStepSize (e.mods, true)); });
    wheelGesture->record();

    if (opensPopup())
        ParameterPopup::showFor (p, this, false);
}

void ParameterSlider::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    if (! takesEdits())
    {
        juce::Label::textEditorReturnKeyPressed (editor);
        return;
    }

    const auto gesture = beginGesture (getSliderName());
    const auto text = editor.getText();
    forEachLocked ([&] (Parameter& q)
    {
        if (auto* reader = q.getTextReader())
            q.setValue (nullptr, {}, true, reader->getValueForText (&q, text));
    });
    juce::Label::textEditorReturnKeyPressed (editor);
}

juce::TextEditor* ParameterSlider::createEditorComponent()
{
    auto* editor = juce::Label::createEditorComponent();
    editor->setJustification (juce::Justification::centred);
    return editor;
}

void ParameterSlider::editorShown (juce::TextEditor* editor)
{
    const juce::Component::SafePointer<juce::TextEditor> field (editor);
    juce::Label::editorShown (editor);
    if (field == nullptr)
        return;
    // A selection made from an empty one at the start ends with the caret at its end.
    field->setCaretPosition (0);
    field->setHighlightedRegion ({ 0, field->getTotalNumChars() });
}

void ParameterSlider::sliderDragEnded (juce::Slider*)
{
    if (auto* p = parameter.get())
        p->recordParameterUndo (VEXOHistory::findHistory (this), {});
}

//==============================================================================
void ParameterSlider::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (auto* p = parameter.get())
    {
        setInterceptsMouseClicks (! p->isReadOnly(), ! p->isReadOnly());
        if (! p->isReadOnly())
            setMouseCursor (juce::MouseCursor::PointingHandCursor);
        if (p->getIconName().isNotEmpty())
            setIconName (p->getIconName());
        setEnabled (p->isEnabled());
        setText (p->getDisplayText(), juce::dontSendNotification);
    }
    changedRecently = true;
    startTimer (readoutMs);
    repaint();
}

void ParameterSlider::timerCallback()
{
    if (wheelGesture != nullptr && ! isInsidePopup (*this))
        CompPopup::closePopup (popupCloseMs);

    wheelGesture.reset();
    changedRecently = false;
    repaint();
    stopTimer();
}

//==============================================================================
void ParameterSlider::paint (juce::Graphics& g)
{
    // An invisible slider lies over a skin's image strip: it only takes the mouse.
    if (getAlpha() == 0.0f)
        return;

    const float w = (float) getWidth();
    const float h = (float) getHeight();

    // An opaque component owns every pixel of its area, also once its parameter is gone.
    if (isOpaque())
        g.fillAll (TarnyLook::baseColour);
    else
        TarnyLook::fillRoundedBox (g, 0.0f, 0.0f, w, h, -1.0f);

    auto* p = parameter.get();
    if (p == nullptr)
        return;

    const bool twoState = p->isShownAsChoice() && p->getNumOptions() == 2;

    // The bar runs from its origin d to the value n: from the minimum, or from the display
    // value (0 dB) in either direction.
    const float n = (float) p->getDisplayNormalisedValue();
    float d = 0.0f;
    if (p->hasDisplayValue() && p->getRange() != 0.0)
        d = (float) ((p->getDisplayValue() - p->getMinimum()) / p->getRange());

    g.setColour (TarnyLook::accentColour);

    if (twoState)
    {
        // No bar: the icon (or text) shows the state in its colour.
        g.setColour (p->getValue() == 0.0 ? TarnyLook::textColour : TarnyLook::accentColour);
    }
    else
    {
        if (h > w)
        {
            if (n > d)
                g.fillRect (juce::Rectangle<float> (2.0f, h - n * h, w - 4.0f, (n - d) * h));
            else if (n < d)
                g.fillRect (juce::Rectangle<float> (2.0f, h - d * h, w - 4.0f, (d - n) * h));
            g.drawHorizontalLine ((int) (h - d * h), 0.0f, w);
        }
        else
        {
            if (n > d)
                g.fillRect (juce::Rectangle<float> (d * w, 2.0f, (n - d) * w, h - 4.0f));
            else if (n < d)
                g.fillRect (juce::Rectangle<float> (n * w, 2.0f, (d - n) * w, h - 4.0f));
            g.drawVerticalLine ((int) (d * w), 0.0f, h);
        }
        g.setColour (TarnyLook::textColour);
    }

    if (! alwaysShowValue && ! iconPath.isEmpty())
    {
        g.setOpacity (0.8f);
        g.fillPath (iconPath);
        g.setOpacity (1.0f);
    }
    else
    {
        const bool showValue = alwaysShowValue || changedRecently || isMouseOverOrDragging();
        TarnyLook::drawBoxText (g, showValue ? p->getDisplayText() : getSliderName(), juce::Rectangle<float> (w, h),
                                juce::Justification::centred, 0.0f, -1.0f);
    }

    if (isMouseOverOrDragging())
        TarnyLook::fillRoundedBox (g, TarnyLook::hoverColour, 0.0f, 0.0f, w, h, TarnyLook::getCornerSize());

    if (! isEnabled())
        TarnyLook::fillRoundedBox (g, TarnyLook::shadeColour, 0.0f, 0.0f, w, h, TarnyLook::getCornerSize());
}

void ParameterSlider::resized()
{
    if (getWidth() < 1 || getHeight() < 1)
        return;

    setFont (TarnyLook::getSmallFont ((float) getHeight()));   // also the text editor's font
    overlay.setBounds (getLocalBounds());
    juce::Label::resized();

    if (! iconPath.isEmpty())
    {
        constexpr double scale = 0.8;
        constexpr double margin = (1.0 - scale) / 2.0;
        iconPath.scaleToFit ((float) (getWidth() * margin), (float) (getHeight() * margin),
                             (float) (getWidth() * scale), (float) (getHeight() * scale), true);
    }
}
