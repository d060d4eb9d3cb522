# Run at every build (cmake -P): writes OUTPUT, a header naming this build's VERSION and the
# git revision of SOURCE_DIR ("unknown" outside a git checkout or without git). The header
# is replaced only when its text changes, so that a build at the same revision compiles
# nothing again.
find_package(Git QUIET)
set(revision "unknown")
if(GIT_FOUND)
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" rev-parse --short=7 HEAD
                    OUTPUT_VARIABLE head OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE failed ERROR_QUIET)
    if(NOT failed AND head MATCHES "^[0-9a-f]+$")
        set(revision "${head}")
    endif()
endif()

set(text "// Written by cmake/BuildRevision.cmake at every build; do not edit.
#pragma once
#define ETORK_BUILD_VERSION \"${VERSION}\"
#define ETORK_BUILD_REVISION \"${revision}\"
")
file(WRITE "${OUTPUT}.new" "${text}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
