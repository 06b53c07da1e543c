# Writes the version header: the project's version and the commit the build
# was made from. Runs at every build (cmake -P), so the commit is that of the
# build, not that of the last configure; the header is rewritten only when
# its text changes, so an unchanged commit recompiles nothing.
#   -DVERSION=1.5 -DSOURCE_DIR=<tree> -DOUTPUT=<header> [-DCOMMIT=<text>]
# COMMIT names the commit where the tree is not a git checkout (a source
# package); otherwise git is asked, and "unknown" is written without either.
if(NOT COMMIT)
    execute_process(COMMAND git -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
        OUTPUT_VARIABLE COMMIT OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE failed ERROR_QUIET)
    if(failed OR NOT COMMIT)
        set(COMMIT "unknown")
    else()
        # Tracked files that differ from the commit make it a modified build.
        execute_process(COMMAND git -C "${SOURCE_DIR}" status --porcelain --untracked-files=no
            OUTPUT_VARIABLE changes RESULT_VARIABLE failed ERROR_QUIET)
        if(NOT failed AND changes)
            string(APPEND COMMIT "-modified")
        endif()
    endif()
endif()

set(text "// Written by cmake/ZentrovaVersion.cmake at build time; do not edit.
#pragma once

// The version of the project() in CMakeLists.txt.
#define ZENTROVA_VERSION \"${VERSION}\"
// The commit the build was made from.
#define ZENTROVA_COMMIT \"${COMMIT}\"
")
file(WRITE "${OUTPUT}.new" "${text}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
