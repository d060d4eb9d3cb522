#pragma once

// Access to what JUCE keeps private. C++ checks no access in the arguments of an explicit
// template instantiation, so an instantiation may name a private member or class and hand it
// out through a friend function. In namespace jucebend:
//
//   JUCEBEND_EXPOSE_MEMBER (ProcessorOf, &juce::SomeClass::processor)
//   ... object.*memberOf (ProcessorOf{}) ...
//
//   JUCEBEND_EXPOSE_TYPE (EditorClass, juce::SomeClass::PrivateNested)
//   using Editor = jucebend::TypeOf<EditorClass>;
#include "jucebend/JuceVersion.h"

namespace jucebend
{
    /** Hands out `member`, a pointer to a (possibly private) member, as memberOf (Tag{}). */
    template <typename Tag, auto member>
    struct Expose
    {
        friend constexpr auto memberOf (Tag) { return member; }
    };

    template <typename Type>
    struct TypeTag
    {
        using type = Type;
    };

    /** Hands out a (possibly private) type as TypeOf<Tag>. */
    template <typename Tag, typename Type>
    struct ExposeType
    {
        friend constexpr auto typeOf (Tag) { return TypeTag<Type>{}; }
    };

    template <typename Tag>
    using TypeOf = typename decltype (typeOf (Tag{}))::type;
}

/** Declares the tag `Tag` and hands out `member` as memberOf (Tag{}). */
#define JUCEBEND_EXPOSE_MEMBER(Tag, member) \
    struct Tag \
    { \
        friend constexpr auto memberOf (Tag); \
    }; \
    template struct Expose<Tag, member>;

/** Declares the tag `Tag` and hands out `Type` as TypeOf<Tag>. */
#define JUCEBEND_EXPOSE_TYPE(Tag, Type) \
    struct Tag \
    { \
        friend constexpr auto typeOf (Tag); \
    }; \
    template struct ExposeType<Tag, Type>;
