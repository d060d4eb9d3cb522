#!/usr/bin/env bash
# The plug-in's editor in jalv.gtk3: the program given (tests/gui/JalvEditorSizeTest.cpp)
# starts an X display of its own, opens jalv.gtk3 there and drives the editor. This script
# gives it the JACK server jalv needs, and the plug-in.
#   jalv-editor-size.sh PREFIX URI PROGRAM [ARGUMENTS...]
set -uo pipefail
prefix=$1 uri=$2
shift 2

export LV2_PATH="$prefix/lib/lv2"
export ETORK_JALV_URI="$uri"

source "$(dirname "$0")/dummy-jack.sh"
begin_jack_check etork-size-check
start_dummy_jack

"$@" 9>&-
