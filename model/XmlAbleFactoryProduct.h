#pragma once

#include "model/NamableObject.h"
#include "model/XmlAble.h"

class XmlAbleFactory;

/** Every object a factory makes: persistent, namable, and linked weakly to its factory so
    that it can name its kind's icon. The link reads null once the factory is gone. */
class XmlAbleFactoryProduct : public virtual XmlAble,
                              public virtual NamableObject
{
public:
    ~XmlAbleFactoryProduct() override;

    /** The factory's icon name; "star", the default kind icon, without a factory. */
    virtual juce::String getFactoryIconName() const;

    void setFactory (XmlAbleFactory* newFactory);
    XmlAbleFactory* getFactory() const;

private:
    juce::WeakReference<XmlAbleFactory> factory;
};
