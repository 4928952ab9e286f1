# -Wall -Wextra on our own sources only: JUCE's module sources keep their own warning level.
function(zeph_own_warnings target)
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
        if(source MATCHES "^${CMAKE_SOURCE_DIR}/(plugin|processor|sources|engine|kit|layout|editor|tests|tools|bench)/")
            set_property(SOURCE ${source} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS -Wall -Wextra)
        endif()
    endforeach()
endfunction()
