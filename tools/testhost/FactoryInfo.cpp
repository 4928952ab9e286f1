/*
 * Loads a VST3 bundle's shared object directly with dlopen, outside JUCE's hosting, and prints
 * what the module itself reports. It lists which of the three entry points the module exports,
 * then calls ModuleEntry when there is one and asks GetPluginFactory for the factory. It prints
 * one factory line and one line per class that IPluginFactory2 describes. The calls follow the
 * module's life in order: ModuleEntry, then the factory and its interfaces, then releasing every
 * reference taken, ModuleExit, and finally dlclose, so nothing from the module is touched after it
 * is unloaded.
 */
#include "FactoryInfo.h"

#include "OutputLine.h"

// The SDK's own headers are not held to our warning level.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow")
#include <pluginterfaces/base/ipluginbase.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <dlfcn.h>
#include <iostream>

namespace zeph
{
namespace
{
using GetFactoryFunction = Steinberg::IPluginFactory* (*) ();
using ModuleEntryFunction = bool (*) (void*);
using ModuleExitFunction = bool (*)();

// The binary sits at Contents/<arch>/<bundle name>.so, with the architecture taken from
// ZEPH_VST3_ARCH or else "x86_64-linux"; for example, "Foo.vst3" gives
// "Foo.vst3/Contents/x86_64-linux/Foo.so".
juce::File moduleBinary (const juce::File& bundle)
{
    return bundle.getChildFile ("Contents").getChildFile (juce::SystemStats::getEnvironmentVariable ("ZEPH_VST3_ARCH", "x86_64-linux")).getChildFile (bundle.getFileNameWithoutExtension() + ".so");
}

/** The class id as the four 32-bit words it was declared with (the SDK's non-COM byte order). */
juce::String classIdWords (const Steinberg::TUID cid)
{
    juce::StringArray words;
    for (int w = 0; w < 4; ++w)
    {
        // Each word packs four bytes, first byte highest: the bytes 12 34 56 78 (hex) give
        // 0x12345678. The padding keeps leading zero bytes, so 0x00001234 prints as "00001234".
        uint32_t word = 0;
        for (int b = 0; b < 4; ++b)
            word = (word << 8) | static_cast<uint8_t> (cid[w * 4 + b]);
        words.add (juce::String::toHexString (static_cast<int> (word)).paddedLeft ('0', 8).toUpperCase());
    }
    return words.joinIntoString (" ");
}

} // namespace

bool printFactoryInfo (const juce::File& bundle)
{
    const auto binary = moduleBinary (bundle);
    // RTLD_NOW resolves every symbol at load, so a missing dependency fails here rather than in a
    // later call; RTLD_LOCAL keeps the module's symbols out of the process's global namespace.
    void* handle = dlopen (binary.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        std::cerr << "zeph-host: cannot open " << binary.getFullPathName() << std::endl;
        return false;
    }

    const bool exportsModuleEntry = dlsym (handle, "ModuleEntry") != nullptr;
    const bool exportsModuleExit = dlsym (handle, "ModuleExit") != nullptr;
    auto moduleEntry = reinterpret_cast<ModuleEntryFunction> (dlsym (handle, "ModuleEntry"));
    auto moduleExit = reinterpret_cast<ModuleExitFunction> (dlsym (handle, "ModuleExit"));
    auto getFactory = reinterpret_cast<GetFactoryFunction> (dlsym (handle, "GetPluginFactory"));

    print ("export|GetPluginFactory|" + juce::String (getFactory != nullptr ? "yes" : "no"));
    print ("export|ModuleEntry|" + juce::String (exportsModuleEntry ? "yes" : "no"));
    print ("export|ModuleExit|" + juce::String (exportsModuleExit ? "yes" : "no"));

    // With no factory there is nothing to describe. A ModuleEntry that returns false means the
    // module refused to start, so it is unloaded without calling ModuleExit, and the function
    // returns false.
    if (getFactory == nullptr || (moduleEntry != nullptr && ! moduleEntry (handle)))
    {
        dlclose (handle);
        return false;
    }

    bool ok = false;
    if (auto* factory = getFactory())
    {
        Steinberg::PFactoryInfo factoryInfo;
        factory->getFactoryInfo (&factoryInfo);
        print ("factory|" + juce::String (factoryInfo.vendor) + "|" + juce::String (factoryInfo.url) + "|"
               + juce::String (factoryInfo.email) + "|" + juce::String (factoryInfo.flags));

        Steinberg::IPluginFactory2* factory2 = nullptr;
        // If the factory lacks IPluginFactory2, factory2 stays null, every class below is skipped
        // and no class lines are printed, yet the call still counts as a success.
        factory->queryInterface (Steinberg::IPluginFactory2::iid, reinterpret_cast<void**> (&factory2));

        for (Steinberg::int32 i = 0; i < factory->countClasses(); ++i)
        {
            Steinberg::PClassInfo2 info;
            if (factory2 == nullptr || factory2->getClassInfo2 (i, &info) != Steinberg::kResultOk)
                continue;

            // class|category|name|id words|cardinality|class flags|sub-categories|version|sdk version
            print ("class|" + juce::String (info.category) + "|" + juce::String (info.name) + "|" + classIdWords (info.cid) + "|"
                   + juce::String (info.cardinality) + "|" + juce::String (static_cast<int> (info.classFlags)) + "|"
                   + juce::String (info.subCategories) + "|" + juce::String (info.version) + "|"
                   + juce::String (info.sdkVersion) + "|" + juce::String (info.vendor));
        }

        // Both references are dropped before ModuleExit: the one that queryInterface added, and
        // the factory's own.
        if (factory2 != nullptr)
            factory2->release();
        factory->release();
        ok = true;
    }

    if (moduleExit != nullptr)
        moduleExit();
    dlclose (handle);
    return ok;
}
} // namespace zeph
