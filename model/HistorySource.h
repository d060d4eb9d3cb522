#pragma once

class VEXOHistory;

/** Implemented by components that provide the undo history to the components inside them
    (the editor window, popups); views find it by walking up their parents. */
class HistorySource
{
public:
    virtual ~HistorySource() = default;

    /** The instance's history, or null. */
    virtual VEXOHistory* getHistory() = 0;
};
