# Nearly every source of ours includes JUCE's audio processor headers, which pull in the whole
# GUI stack: parsing them costs more than compiling the file itself. A target given
# zeph_precompile_juce parses them once, into a precompiled header that its C++ sources start from.
option(ZEPH_PRECOMPILED_HEADERS "Parse JUCE's headers once per target (precompiled headers)" ON)

# JUCE's module sources, compiled inside the plug-in's shared code, set up their own
# configuration before including their module's header: they must not start from it.
file(GLOB ZEPH_JUCE_MODULE_SOURCES ${JUCE_MODULES_DIR}/*/*.cpp ${JUCE_MODULES_DIR}/*/*.c)

function(zeph_precompile_juce target)
    if(NOT ZEPH_PRECOMPILED_HEADERS)
        return()
    endif()
    target_precompile_headers(${target} PRIVATE
        "$<$<COMPILE_LANGUAGE:CXX>:<juce_audio_processors/juce_audio_processors.h$<ANGLE-R>>"
        "$<$<COMPILE_LANGUAGE:CXX>:<juce_audio_formats/juce_audio_formats.h$<ANGLE-R>>"
        ${ARGN})
    set_source_files_properties(${ZEPH_JUCE_MODULE_SOURCES} TARGET_DIRECTORY ${target}
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()
