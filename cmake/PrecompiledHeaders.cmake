# Nearly every source of ours includes JUCE's audio processor headers, which pull in the whole
# GUI stack: parsing them costs more than compiling the file itself. A target given
# zeph_precompile_juce parses them once, into a precompiled header that its C++ sources start from.
option(ZEPH_PRECOMPILED_HEADERS "Parse JUCE's headers once per target (precompiled headers)" ON)

# ccache caches a compilation that starts from a precompiled header only when told to take the
# header's macros and time stamps as they are (of what these targets compile, only JUCE's unused
# Time::getCompilationDate reads __DATE__): their ccache launcher adds that to the configured
# sloppiness.
find_program(ZEPH_CCACHE ccache)
if(ZEPH_CCACHE)
    execute_process(COMMAND ${ZEPH_CCACHE} --get-config sloppiness
        OUTPUT_VARIABLE ZEPH_CCACHE_SLOPPINESS OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    string(REGEX REPLACE "[ ,]+" "," ZEPH_CCACHE_SLOPPINESS
        "${ZEPH_CCACHE_SLOPPINESS},pch_defines,time_macros,include_file_mtime,include_file_ctime")
    string(REGEX REPLACE "^,+" "" ZEPH_CCACHE_SLOPPINESS "${ZEPH_CCACHE_SLOPPINESS}")
endif()

function(zeph_precompile_juce target)
    if(NOT ZEPH_PRECOMPILED_HEADERS)
        return()
    endif()
    target_precompile_headers(${target} PRIVATE
        "$<$<COMPILE_LANGUAGE:CXX>:<juce_audio_processors/juce_audio_processors.h$<ANGLE-R>>"
        "$<$<COMPILE_LANGUAGE:CXX>:<juce_audio_formats/juce_audio_formats.h$<ANGLE-R>>"
        ${ARGN})
    # JUCE's module sources (cmake/Warnings.cmake) set up their own configuration before
    # including their module's header: they must not start from it.
    set_source_files_properties(${ZEPH_JUCE_MODULE_SOURCES} TARGET_DIRECTORY ${target}
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    foreach(language C CXX)
        get_target_property(launcher ${target} ${language}_COMPILER_LAUNCHER)
        if(launcher MATCHES "(^|/)ccache$")
            set_target_properties(${target} PROPERTIES ${language}_COMPILER_LAUNCHER
                "${CMAKE_COMMAND};-E;env;CCACHE_SLOPPINESS=${ZEPH_CCACHE_SLOPPINESS};${launcher}")
        endif()
    endforeach()
endfunction()
