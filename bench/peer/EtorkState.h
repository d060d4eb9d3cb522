#pragma once

#include "Lv2Host.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace peer
{
    /** Whether `name` is one of e-tork's own settings that the benchmark writes into its
        state: "type", "threshold", "ratio", "filter". */
    bool isEtorkSetting (const std::string& name);

    /** e-tork's saved LV2 state with the settings written into it; none when the state
        does not hold what they change. */
    std::optional<lv2host::State> withEtorkSettings (
        const lv2host::State& state, const std::vector<std::pair<std::string, std::string>>& settings);
}
