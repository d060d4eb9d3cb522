#pragma once

#include "dsp/ETork.h"
#include "frame/MessageThreadLock.h"
#include "frame/MultiFxFrame.h"
#include "frame/MultiFxProduct.h"

#include <memory>

/** A complete, independent e-tork instance on a frame of type Frame (a MultiFxFrame): the
    frame, the clipper's factory and the effect product, which attaches itself to the frame
    (the frame owns it) and makes the clipper through the factory. Any thread may call this:
    the plug-in's message thread is held still until the instance is complete (its timers
    and listeners are set up). The plug-in's entry makes its instances so, and so does
    etork-render, which shows no editor. */
template <typename Frame = MultiFxFrame>
std::unique_ptr<Frame> makeETorkInstance()
{
    const MessageThreadLock messageThreadStill;
    auto frame = std::make_unique<Frame>();
    new MultiFxProduct (*frame, std::make_unique<ETork::Factory>()); // owned by the frame from here on
    return frame;
}
