# -Wall -Wextra, as errors, for our own sources: JUCE's module sources compiled in the same target
# keep JUCE's recommended warnings and never fail the build.
option(ZEPH_WARNINGS_AS_ERRORS "Treat warnings in our own sources as errors" ON)

# JUCE's module sources, compiled inside every target that links their module.
file(GLOB ZEPH_JUCE_MODULE_SOURCES ${JUCE_MODULES_DIR}/*/*.cpp ${JUCE_MODULES_DIR}/*/*.c)

function(zeph_own_warnings target)
    set(flags -Wall -Wextra)
    if(ZEPH_WARNINGS_AS_ERRORS)
        list(APPEND flags -Werror)
    endif()
    # On the whole target rather than on each of our files: CMake leaves a file with options of
    # its own out of unity batches.
    target_compile_options(${target} PRIVATE ${flags})
    set_source_files_properties(${ZEPH_JUCE_MODULE_SOURCES} TARGET_DIRECTORY ${target}
        PROPERTIES COMPILE_OPTIONS -Wno-error)
endfunction()
