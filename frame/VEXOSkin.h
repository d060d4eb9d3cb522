#pragma once

#include "frame/Skin.h"
#include "model/ParameterListener.h"

class Parameter;

/** A skin control bound by name to one parameter: its value, default and title come from
    the parameter, it repaints when the parameter changes, and its input component is an
    invisible parameter slider. Unbound, it is a plain skin control. */
class VEXOSkinComp : public SkinComp,
                     public ParameterListener
{
public:
    explicit VEXOSkinComp (Skin* skin);
    ~VEXOSkinComp() override;

    /** Binds the control (null unbinds): listens to the parameter, gives it the control's
        help and title, and takes its display name as title. */
    void setParameter (Parameter* parameter);
    Parameter* getParameter() const;

    /** The bound parameter's slider (none when unbound); the caller owns it. */
    std::unique_ptr<juce::Component> createControl() override;
    double getDefaultValue() const override;
    void setValue (double value) override;
    double getValue() const override;
    /** The bound parameter's value text, as the status bar and the host show it. */
    juce::String getReadoutText() const override;

    /** Posts the control's change message, from whatever thread changed the parameter. */
    void parameterChanged (Parameter* parameter, VEXOHistory* history) override;

private:
    juce::WeakReference<Parameter> parameter;

    JUCE_DECLARE_NON_COPYABLE (VEXOSkinComp)
};

/** The skin of the effect: its controls are VEXOSkinComps, bound to the effect's
    parameters by name. Shows no value readouts until switched on. */
class VEXOSkin : public Skin
{
public:
    VEXOSkin();
    ~VEXOSkin() override;

    std::unique_ptr<SkinComp> createComp() override;

    /** Binds each parameter to the last control whose id equals its name exactly; controls
        no parameter names, and parameters no control names, stay as they are. */
    void bindParameters (const juce::Array<Parameter*>& parameters);

    JUCE_DECLARE_NON_COPYABLE (VEXOSkin)
};
