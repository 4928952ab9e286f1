# Configuring copies JUCE's juce_audio_plugin_client module into the build folder, mends its VST3
# client there, and compiles the client from the copy. Two faults of JUCE's Linux VST3 client are
# mended; where the installed JUCE's source does not show the exact places, configuring stops
# rather than build either fault.
#
# 1. Run loops. JUCE runs its message loop (timers, repaints, asynchronous calls) on the host's run
#    loop, which each editor's frame hands over; it counts the run loops in a multiset and, while
#    one is left, serves every instance of the module from it. JUCE 7.0.5 forgets an editor's run
#    loop with `hostRunLoops.erase (runLoop)`, which erases every entry equal to it: hosts that
#    give all editors one run loop (Ardour, JUCE's own VST3 host) are left with none when one
#    editor of several is deleted, and every other open editor stops until an editor opens again.
#    The copy erases one entry, as later JUCE does; a JUCE that already does is left so.
#
# 2. X errors. JUCE installs X error handlers only in a standalone app, so in a plug-in an error
#    on JUCE's own X connection reaches the host's handler, and GTK's (Ardour's) ends the host.
#    Closing an editor brings such errors (plugin/XErrorTrap.h says which). No JUCE guards this:
#    the copy holds an error trap of ours around the host's run-loop callback, through which every
#    X event, timer and repaint of JUCE's reaches it, around the view calls in which the host
#    creates, resizes or removes the editor's window, and around the deletion of that window.

get_target_property(ZEPH_JUCE_MODULE_PATH juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
set(ZEPH_PLUGIN_CLIENT "${ZEPH_JUCE_MODULE_PATH}/juce_audio_plugin_client")

# The reason may come in several strings, joined.
function(zeph_stop_mending)
    string(JOIN "" why ${ARGV})
    message(FATAL_ERROR "JUCE ${JUCE_VERSION}, ${ZEPH_PLUGIN_CLIENT}/${ZEPH_CLIENT_FILE}: ${why} "
        "(cmake/MendPluginClient.cmake).")
endfunction()

# The file of the VST3 client's Linux event handling: the wrapper in JUCE 7, the client's own
# source in JUCE 8.
set(ZEPH_CLIENT_FILE "")
foreach(candidate VST3/juce_VST3_Wrapper.cpp juce_audio_plugin_client_VST3.cpp)
    if(EXISTS "${ZEPH_PLUGIN_CLIENT}/${candidate}")
        file(READ "${ZEPH_PLUGIN_CLIENT}/${candidate}" ZEPH_CLIENT_SOURCE)
        if(ZEPH_CLIENT_SOURCE MATCHES "hostRunLoops")
            set(ZEPH_CLIENT_FILE "${candidate}")
            break()
        endif()
    endif()
endforeach()
if(ZEPH_CLIENT_FILE STREQUAL "")
    set(ZEPH_CLIENT_FILE "VST3/juce_VST3_Wrapper.cpp")
    zeph_stop_mending("no VST3 client source keeps the host's run loops (hostRunLoops), so the build "
        "cannot tell whether deleting one editor stops the others")
endif()

# 1. Run loops.
set(ZEPH_ERASE_EVERY_ENTRY "hostRunLoops\\.erase[ \t]*\\([ \t]*runLoop[ \t]*\\)")
set(ZEPH_ERASE_ONE_ENTRY "if (const auto it = hostRunLoops.find (runLoop); it != hostRunLoops.end()) hostRunLoops.erase (it);")
string(REGEX MATCHALL "${ZEPH_ERASE_EVERY_ENTRY}" ZEPH_FAULTY_ERASES "${ZEPH_CLIENT_SOURCE}")
list(LENGTH ZEPH_FAULTY_ERASES ZEPH_FAULTY_ERASE_COUNT)
if(ZEPH_FAULTY_ERASE_COUNT EQUAL 1)
    string(REGEX REPLACE "${ZEPH_ERASE_EVERY_ENTRY}[ \t]*;" "${ZEPH_ERASE_ONE_ENTRY}" ZEPH_CLIENT_SOURCE "${ZEPH_CLIENT_SOURCE}")
    set(ZEPH_RUN_LOOP_MEND "removing one run-loop entry per editor")
elseif(ZEPH_FAULTY_ERASE_COUNT EQUAL 0 AND ZEPH_CLIENT_SOURCE MATCHES "hostRunLoops\\.find[ \t]*\\(")
    set(ZEPH_RUN_LOOP_MEND "its own removal of one run-loop entry per editor")
else()
    zeph_stop_mending("neither the single removal of an editor's run loop (hostRunLoops.find, then "
        "erase) nor the one erase of every equal entry that the build knows how to mend, and building it "
        "could stop every other editor when one is deleted")
endif()

# 2. X errors: the trap's header after the client's Linux event-loop header, and a trap opening
# each function below, on the line of its opening brace, so that the copy's other lines keep
# their numbers but for the one include.
set(ZEPH_EVENT_LOOP_INCLUDE "#include \"juce_events/native/juce_linux_EventLoopInternal.h\"")
string(FIND "${ZEPH_CLIENT_SOURCE}" "${ZEPH_EVENT_LOOP_INCLUDE}" ZEPH_INCLUDE_AT)
if(ZEPH_INCLUDE_AT EQUAL -1)
    zeph_stop_mending("no include of JUCE's Linux event-loop internals, after which the X error trap goes")
endif()
string(REPLACE "${ZEPH_EVENT_LOOP_INCLUDE}" "${ZEPH_EVENT_LOOP_INCLUDE}\n #include \"plugin/XErrorTrap.h\""
    ZEPH_CLIENT_SOURCE "${ZEPH_CLIENT_SOURCE}")

set(ZEPH_TRAPPED_FUNCTIONS
    # the host's run loop: every X event, timer, repaint and asynchronous call of JUCE's
    "void PLUGIN_API onFDIsSet[ \t]*\\([^)]*\\)[ \t]*override"
    # the view calls that create, resize and remove the editor's window
    "tresult PLUGIN_API attached[ \t]*\\([^)]*\\)[ \t]*override"
    "tresult PLUGIN_API removed[ \t]*\\(\\)[ \t]*override"
    "tresult PLUGIN_API onSize[ \t]*\\([^)]*\\)[ \t]*override"
    "tresult PLUGIN_API setContentScaleFactor[ \t]*\\([^)]*\\)[ \t]*override"
    # the deletion of the editor's window, also when a host releases the view without removing it
    "void operator\\(\\)[ \t]*\\(ObjectType\\* object\\)[ \t]*const noexcept")
foreach(function IN LISTS ZEPH_TRAPPED_FUNCTIONS)
    set(opening "(${function}[ \t\n]*{)")
    string(REGEX MATCHALL "${opening}" found "${ZEPH_CLIENT_SOURCE}")
    list(LENGTH found found_count)
    if(NOT found_count EQUAL 1)
        zeph_stop_mending("${found_count} functions match \"${function}\" where the X error trap "
            "needs exactly one: without the trap an X error of the editor's can end the host")
    endif()
    string(REGEX REPLACE "${opening}" "\\1 const ambient::ScopedXErrorTrap xErrorTrap;" ZEPH_CLIENT_SOURCE "${ZEPH_CLIENT_SOURCE}")
endforeach()

set(ZEPH_MENDED_MODULES "${CMAKE_BINARY_DIR}/juce-mended")
set(ZEPH_MENDED_CLIENT "${ZEPH_MENDED_MODULES}/juce_audio_plugin_client")
get_filename_component(ZEPH_CLIENT_FILE_NAME "${ZEPH_CLIENT_FILE}" NAME)

# Every configure copies: unchanged files keep their time stamps and are skipped, the mended file
# is written only when its text changes, so configuring again rebuilds nothing while a changed
# mend or a changed JUCE reaches the copy.
file(COPY "${ZEPH_PLUGIN_CLIENT}" DESTINATION "${ZEPH_MENDED_MODULES}" PATTERN "${ZEPH_CLIENT_FILE_NAME}" EXCLUDE)
# file(READ) drops carriage returns: the copy gets the original's line ends back, so that it
# differs from the original in the mended lines only.
file(READ "${ZEPH_PLUGIN_CLIENT}/${ZEPH_CLIENT_FILE}" ZEPH_CLIENT_START LIMIT 4096 HEX)
if(ZEPH_CLIENT_START MATCHES "^(..)*0d0a")
    set(ZEPH_CLIENT_LINE_ENDS CRLF)
else()
    set(ZEPH_CLIENT_LINE_ENDS LF)
endif()
file(CONFIGURE OUTPUT "${ZEPH_MENDED_MODULES}/${ZEPH_CLIENT_FILE_NAME}.new" CONTENT "${ZEPH_CLIENT_SOURCE}"
    @ONLY NEWLINE_STYLE ${ZEPH_CLIENT_LINE_ENDS})
file(COPY_FILE "${ZEPH_MENDED_MODULES}/${ZEPH_CLIENT_FILE_NAME}.new" "${ZEPH_MENDED_CLIENT}/${ZEPH_CLIENT_FILE}" ONLY_IF_DIFFERENT)
file(REMOVE "${ZEPH_MENDED_MODULES}/${ZEPH_CLIENT_FILE_NAME}.new")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ZEPH_PLUGIN_CLIENT}/${ZEPH_CLIENT_FILE}")

# The client's sources include the wrapper by a relative path, so from the copy they compile the
# mended one; the module's headers they include by name are the installed ones, unchanged. The
# trap's header is found through the shared code's include path, which the plug-in target has.
get_target_property(ZEPH_CLIENT_SOURCES juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
set(ZEPH_MENDED_SOURCES "")
foreach(source IN LISTS ZEPH_CLIENT_SOURCES)
    string(REPLACE "${ZEPH_PLUGIN_CLIENT}/" "${ZEPH_MENDED_CLIENT}/" source "${source}")
    list(APPEND ZEPH_MENDED_SOURCES "${source}")
endforeach()
if(ZEPH_MENDED_SOURCES STREQUAL ZEPH_CLIENT_SOURCES)
    zeph_stop_mending("juce_audio_plugin_client_VST3 compiles no source of the module, so the mended "
        "copy would not be built")
endif()
set_target_properties(juce_audio_plugin_client_VST3 PROPERTIES INTERFACE_SOURCES "${ZEPH_MENDED_SOURCES}")
# The copy's sources are JUCE's, not ours (cmake/Warnings.cmake).
list(APPEND ZEPH_JUCE_MODULE_SOURCES ${ZEPH_MENDED_SOURCES})
message(STATUS "JUCE's VST3 client: built from ${ZEPH_MENDED_CLIENT}, ${ZEPH_RUN_LOOP_MEND}, "
    "X errors of its own display kept from the host")
