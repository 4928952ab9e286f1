# Embedded resources, compiled into the module. Two targets: the named one holds what is looked up
# by name at run time (only the backdrop, through BinaryData::getNamedResource in kit/); the other
# holds what code references directly by symbol (the typefaces and the knob-body images).
set(ZEPH_RESOURCES ${CMAKE_CURRENT_SOURCE_DIR}/resources)

set(ZEPH_FONT_FILES
    Sora-Light.ttf Sora-Regular.ttf Sora-Medium.ttf Sora-SemiBold.ttf
    Archivo-Regular.ttf Archivo-Medium.ttf Archivo-Italic.ttf ArchivoExpanded-SemiBold.ttf
    JetBrainsMono-Regular.ttf JetBrainsMono-Medium.ttf)
set(ZEPH_FONT_PATHS "")
foreach(font IN LISTS ZEPH_FONT_FILES)
    if(NOT EXISTS ${ZEPH_RESOURCES}/fonts/${font})
        message(FATAL_ERROR "resources/fonts/${font} is missing: run tools/fetch-fonts.sh (tools/build.sh does)")
    endif()
    list(APPEND ZEPH_FONT_PATHS ${ZEPH_RESOURCES}/fonts/${font})
endforeach()

# The knob-body pictures, made by tools/make-knob-body.sh.
set(ZEPH_KNOB_BODY_PATHS ${ZEPH_RESOURCES}/knob-body.png ${ZEPH_RESOURCES}/knob-body-small.png)

juce_add_binary_data(ZephNamedResources
    HEADER_NAME NamedResourceData.h
    NAMESPACE NamedResourceData
    SOURCES ${ZEPH_RESOURCES}/backdrop.jpg)

juce_add_binary_data(ZephDirectResources
    HEADER_NAME DirectResourceData.h
    NAMESPACE DirectResourceData
    SOURCES ${ZEPH_FONT_PATHS} ${ZEPH_KNOB_BODY_PATHS})

foreach(target ZephNamedResources ZephDirectResources)
    # Otherwise the data symbols would be exported from the module.
    set_target_properties(${target} PROPERTIES
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON
        POSITION_INDEPENDENT_CODE ON)
endforeach()

target_link_libraries(TamsorZeph PRIVATE ZephNamedResources ZephDirectResources)

# JUCE regenerates the data only when the list of files changes; make new bytes in the same
# files rebuild it too.
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_ZephNamedResources/JuceLibraryCode/BinaryData1.cpp
    APPEND DEPENDS ${ZEPH_RESOURCES}/backdrop.jpg)
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_ZephDirectResources/JuceLibraryCode/BinaryData1.cpp
    APPEND DEPENDS ${ZEPH_FONT_PATHS} ${ZEPH_KNOB_BODY_PATHS})
