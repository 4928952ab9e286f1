# On Linux, JUCE's VST3 client runs JUCE's message loop (timers, repaints, asynchronous calls) on
# the host's run loop, which each editor's frame hands over; it counts the run loops in a multiset
# and, while one is left, serves every instance of the module from it. JUCE 7.0.5 forgets an
# editor's run loop with `hostRunLoops.erase (runLoop)`, which erases every entry equal to it:
# hosts that give all editors one run loop (Ardour, JUCE's own VST3 host) are left with none when
# one editor of several is deleted, and every other open editor stops until an editor opens again.
# Later JUCE erases one entry. Where the installed JUCE has the fault, configuring copies the
# juce_audio_plugin_client module into the build folder, makes that removal erase one entry, and
# compiles the VST3 client from the copy; a JUCE that erases one entry is built as it is.

get_target_property(ZEPH_JUCE_MODULE_PATH juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
set(ZEPH_PLUGIN_CLIENT "${ZEPH_JUCE_MODULE_PATH}/juce_audio_plugin_client")

# The file that keeps the run loops: the wrapper in JUCE 7, the client's own source in JUCE 8.
set(ZEPH_RUN_LOOP_FILE "")
foreach(candidate VST3/juce_VST3_Wrapper.cpp juce_audio_plugin_client_VST3.cpp)
    if(EXISTS "${ZEPH_PLUGIN_CLIENT}/${candidate}")
        file(READ "${ZEPH_PLUGIN_CLIENT}/${candidate}" ZEPH_RUN_LOOP_SOURCE)
        if(ZEPH_RUN_LOOP_SOURCE MATCHES "hostRunLoops")
            set(ZEPH_RUN_LOOP_FILE "${candidate}")
            break()
        endif()
    endif()
endforeach()

set(ZEPH_ERASE_EVERY_ENTRY "hostRunLoops\\.erase[ \t]*\\([ \t]*runLoop[ \t]*\\)")
set(ZEPH_ERASE_ONE_ENTRY "if (const auto it = hostRunLoops.find (runLoop); it != hostRunLoops.end()) hostRunLoops.erase (it);")

if(ZEPH_RUN_LOOP_FILE STREQUAL "")
    message(FATAL_ERROR "JUCE ${JUCE_VERSION} in ${ZEPH_PLUGIN_CLIENT}: no VST3 client source keeps "
        "the host's run loops (hostRunLoops), so the build cannot tell whether deleting one editor "
        "stops the others (cmake/MendPluginClient.cmake).")
endif()

string(REGEX MATCHALL "${ZEPH_ERASE_EVERY_ENTRY}" ZEPH_FAULTY_ERASES "${ZEPH_RUN_LOOP_SOURCE}")
list(LENGTH ZEPH_FAULTY_ERASES ZEPH_FAULTY_ERASE_COUNT)

if(ZEPH_FAULTY_ERASE_COUNT EQUAL 0 AND ZEPH_RUN_LOOP_SOURCE MATCHES "hostRunLoops\\.find[ \t]*\\(")
    message(STATUS "JUCE's VST3 client removes one run-loop entry per editor: built as it is")
elseif(ZEPH_FAULTY_ERASE_COUNT EQUAL 1)
    set(ZEPH_MENDED_MODULES "${CMAKE_BINARY_DIR}/juce-mended")
    set(ZEPH_MENDED_CLIENT "${ZEPH_MENDED_MODULES}/juce_audio_plugin_client")
    get_filename_component(ZEPH_RUN_LOOP_FILE_NAME "${ZEPH_RUN_LOOP_FILE}" NAME)

    # Every configure copies: unchanged files keep their time stamps and are skipped, the mended
    # file is written only when its text changes, so configuring again rebuilds nothing while a
    # changed mend or a changed JUCE reaches the copy.
    file(COPY "${ZEPH_PLUGIN_CLIENT}" DESTINATION "${ZEPH_MENDED_MODULES}" PATTERN "${ZEPH_RUN_LOOP_FILE_NAME}" EXCLUDE)
    string(REGEX REPLACE "${ZEPH_ERASE_EVERY_ENTRY}[ \t]*;" "${ZEPH_ERASE_ONE_ENTRY}" ZEPH_RUN_LOOP_SOURCE "${ZEPH_RUN_LOOP_SOURCE}")
    # file(READ) drops carriage returns: the copy gets the original's line ends back, so that it
    # differs from the original in that one line.
    file(READ "${ZEPH_PLUGIN_CLIENT}/${ZEPH_RUN_LOOP_FILE}" ZEPH_RUN_LOOP_START LIMIT 4096 HEX)
    if(ZEPH_RUN_LOOP_START MATCHES "^(..)*0d0a")
        set(ZEPH_RUN_LOOP_LINE_ENDS CRLF)
    else()
        set(ZEPH_RUN_LOOP_LINE_ENDS LF)
    endif()
    file(CONFIGURE OUTPUT "${ZEPH_MENDED_MODULES}/${ZEPH_RUN_LOOP_FILE_NAME}.new" CONTENT "${ZEPH_RUN_LOOP_SOURCE}"
        @ONLY NEWLINE_STYLE ${ZEPH_RUN_LOOP_LINE_ENDS})
    file(COPY_FILE "${ZEPH_MENDED_MODULES}/${ZEPH_RUN_LOOP_FILE_NAME}.new" "${ZEPH_MENDED_CLIENT}/${ZEPH_RUN_LOOP_FILE}" ONLY_IF_DIFFERENT)
    file(REMOVE "${ZEPH_MENDED_MODULES}/${ZEPH_RUN_LOOP_FILE_NAME}.new")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ZEPH_PLUGIN_CLIENT}/${ZEPH_RUN_LOOP_FILE}")

    # The client's sources include the wrapper by a relative path, so from the copy they compile
    # the mended one; the module's headers they include by name are the installed ones, unchanged.
    get_target_property(ZEPH_CLIENT_SOURCES juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
    set(ZEPH_MENDED_SOURCES "")
    foreach(source IN LISTS ZEPH_CLIENT_SOURCES)
        string(REPLACE "${ZEPH_PLUGIN_CLIENT}/" "${ZEPH_MENDED_CLIENT}/" source "${source}")
        list(APPEND ZEPH_MENDED_SOURCES "${source}")
    endforeach()
    if(ZEPH_MENDED_SOURCES STREQUAL ZEPH_CLIENT_SOURCES)
        message(FATAL_ERROR "juce_audio_plugin_client_VST3 compiles no source of ${ZEPH_PLUGIN_CLIENT}: "
            "the mended copy would not be built (cmake/MendPluginClient.cmake).")
    endif()
    set_target_properties(juce_audio_plugin_client_VST3 PROPERTIES INTERFACE_SOURCES "${ZEPH_MENDED_SOURCES}")
    # The copy's sources are JUCE's, not ours (cmake/Warnings.cmake).
    list(APPEND ZEPH_JUCE_MODULE_SOURCES ${ZEPH_MENDED_SOURCES})
    message(STATUS "JUCE's VST3 client: built from ${ZEPH_MENDED_CLIENT}, removing one run-loop entry per editor")
else()
    message(FATAL_ERROR "JUCE ${JUCE_VERSION}, ${ZEPH_PLUGIN_CLIENT}/${ZEPH_RUN_LOOP_FILE}: neither "
        "the single removal of an editor's run loop (hostRunLoops.find, then erase) nor the one "
        "erase of every equal entry that the build knows how to mend; building it could stop "
        "every other editor when one is deleted (cmake/MendPluginClient.cmake).")
endif()
