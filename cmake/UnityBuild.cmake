# Our sources compile in batches, each batch one translation unit (a unity build): JUCE's
# precompiled headers are loaded, and the templates our files share are instantiated, once per
# batch instead of once per file. Loading that header costs a compiler process more than most of
# our files do, so this more than halves the build. Files must therefore not clash when they meet
# in a batch: names local to a file are unique across its target.
option(ZEPH_UNITY_BUILD "Compile our sources in batches of files (unity build)" ON)
set(ZEPH_UNITY_BATCH_SIZE 16 CACHE STRING "Files of ours in one unity batch")

function(zeph_unity_build target)
    if(NOT ZEPH_UNITY_BUILD)
        return()
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ZEPH_UNITY_BATCH_SIZE})
    # JUCE's module sources are batches of their own already.
    set_source_files_properties(${ZEPH_JUCE_MODULE_SOURCES} TARGET_DIRECTORY ${target}
        PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    # Included into a batch, a file's anonymous-namespace test fixture looks to GCC like a header's
    # type with internal linkage that a test class derives from.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
endfunction()
