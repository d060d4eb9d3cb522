#pragma once

#include "dsp/ClipperKernel.h"

namespace cliptest
{
    /** The curve's name for test names and messages. */
    inline const char* curveName (int type)
    {
        static const char* names[] = { "classic", "noisy", "clean", "cleanII", "glassy" };
        return type >= 0 && type < 5 ? names[type] : "unknown";
    }

    inline ClipperSettings settingsFor (int type, double knee, double rate = 44100.0)
    {
        ClipperSettings s;
        s.type = type;
        s.knee = knee;
        s.rate = rate;
        return s;
    }
}
