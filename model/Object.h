#pragma once

/** The common root of list items: lets unrelated item kinds be held and tested by type. */
class Object
{
public:
    virtual ~Object() = default;
};
