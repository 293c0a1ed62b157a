/*
 * Checks the identity the built VST3 module presents in two ways: through the description a JUCE
 * scan produces, and through the module loaded by hand with dlopen, whose exported entry and exit
 * functions and plug-in factory are queried directly. LoadedModule ties the module's lifetime to a
 * scope. Its constructor opens the library, looks up three exported symbols and calls the entry
 * function, and its destructor undoes these in reverse order. The factory test then reads factory
 * info, and per-class info through IPluginFactory2, and compares class IDs, categories, names and
 * versions with fixed expectations.
 */
#include "tests/host/HostedPlugin.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace
{
/** The module loaded by hand, as a VST3 host first does: the Linux entry points and the factory. */
class LoadedModule
{
public:
    // Each step runs only when the one before it succeeded, so a missing library or symbol leaves
    // the matching member null for the test to assert on, instead of failing inside the
    // constructor.
    LoadedModule()
    {
        // RTLD_NOW resolves every symbol at load time, so an unresolved dependency makes dlopen
        // fail here rather than on a later call; RTLD_LOCAL keeps the module's symbols from
        // resolving references in libraries loaded afterwards.
        handle = dlopen (getModuleUnderTest().getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);

        if (handle == nullptr)
            return;

        // The casts give each symbol the signature the test calls it with; a null result from
        // dlsym stays null after the cast.
        moduleEntry = reinterpret_cast<bool (*) (void*)> (dlsym (handle, "ModuleEntry"));
        moduleExit = reinterpret_cast<bool (*)()> (dlsym (handle, "ModuleExit"));
        getFactory = reinterpret_cast<Steinberg::IPluginFactory* (*) ()> (dlsym (handle, "GetPluginFactory"));

        // The entry function receives the library handle, and entered records its result so that
        // the destructor calls the exit function only after a successful entry.
        if (moduleEntry != nullptr)
            entered = moduleEntry (handle);
    }

    // Teardown mirrors the constructor: the exit function runs before dlclose, because it lives in
    // the library that dlclose may unmap.
    ~LoadedModule()
    {
        if (entered && moduleExit != nullptr)
            moduleExit();

        if (handle != nullptr)
            dlclose (handle);
    }

    void* handle = nullptr;
    bool (*moduleEntry) (void*) = nullptr;
    bool (*moduleExit)() = nullptr;
    Steinberg::IPluginFactory* (*getFactory)() = nullptr;
    bool entered = false;
};

// Turns the raw class ID from a class info struct into an FUID, so that it can be compared with
// the expected IDs through FUID's == operator.
Steinberg::FUID classIdOf (const Steinberg::TUID cid)
{
    return Steinberg::FUID::fromTUID (cid);
}
} // namespace

// Checks the fields a host scan reports, with every string compared as exact text and the channel
// counts as numbers.
TEST (PluginIdentityTest, ScanSeesNameVendorVersionAndCategory)
{
    const auto description = describePluginUnderTest();

    EXPECT_EQ (description.name, "GLOAMSPIRE");
    EXPECT_EQ (description.descriptiveName, "GLOAMSPIRE");
    EXPECT_EQ (description.manufacturerName, "Parvolund Zemvo");
    EXPECT_EQ (description.version, "1.0.0");
    EXPECT_EQ (description.category, "Fx");
    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);
}

TEST (PluginIdentityTest, ModuleExportsTheEntryPointsAndItsFactoryListsTwoClasses)
{
    LoadedModule module;
    // dlerror supplies the loader's reason when dlopen returned null.
    ASSERT_NE (module.handle, nullptr) << dlerror();
    ASSERT_NE (module.getFactory, nullptr);
    ASSERT_NE (module.moduleExit, nullptr);
    EXPECT_TRUE (module.entered);

    // The factory is reference counted; the test releases its reference at the end.
    auto* factory = module.getFactory();
    ASSERT_NE (factory, nullptr);

    Steinberg::PFactoryInfo factoryInfo {};
    ASSERT_EQ (factory->getFactoryInfo (&factoryInfo), Steinberg::kResultOk);
    EXPECT_STREQ (factoryInfo.vendor, "Parvolund Zemvo");
    EXPECT_STREQ (factoryInfo.url, "");
    EXPECT_STREQ (factoryInfo.email, "");
    EXPECT_NE (factoryInfo.flags & Steinberg::PFactoryInfo::kUnicode, 0);

    // Exactly two classes: the audio processor component at index 0 and its edit controller at
    // index 1, which is the order the getClassInfo2 calls below rely on.
    ASSERT_EQ (factory->countClasses(), 2);

    Steinberg::IPluginFactory2* factory2 = nullptr;
    // A successful queryInterface adds a reference, which is why factory2 is released separately
    // from factory.
    ASSERT_EQ (factory->queryInterface (Steinberg::IPluginFactory2::iid, reinterpret_cast<void**> (&factory2)), Steinberg::kResultOk);

    // Expected class IDs built from four 32-bit words; the processor's ID and the controller's ID
    // differ only in the second word.
    const Steinberg::FUID moduleClass (0xABCDEF01, 0x9182FAEB, 'Prvl', 'Glsp');
    const Steinberg::FUID controllerClass (0xABCDEF01, 0x1234ABCD, 'Prvl', 'Glsp');

    Steinberg::PClassInfo2 audioModule {};
    Steinberg::PClassInfo2 controller {};
    ASSERT_EQ (factory2->getClassInfo2 (0, &audioModule), Steinberg::kResultOk);
    ASSERT_EQ (factory2->getClassInfo2 (1, &controller), Steinberg::kResultOk);

    // FUID is compared with its own == operator, so a mismatch shows only as a failed condition,
    // without the two IDs.
    EXPECT_TRUE (classIdOf (audioModule.cid) == moduleClass);
    EXPECT_STREQ (audioModule.category, kVstAudioEffectClass);
    EXPECT_STREQ (audioModule.name, "GLOAMSPIRE");
    EXPECT_STREQ (audioModule.subCategories, "Fx");
    EXPECT_STREQ (audioModule.vendor, "Parvolund Zemvo");
    EXPECT_STREQ (audioModule.version, "1.0.0");
    EXPECT_EQ (audioModule.cardinality, Steinberg::PClassInfo::kManyInstances);

    EXPECT_TRUE (classIdOf (controller.cid) == controllerClass);
    EXPECT_STREQ (controller.category, kVstComponentControllerClass);
    EXPECT_STREQ (controller.name, "GLOAMSPIRE");
    EXPECT_STREQ (controller.version, "1.0.0");
    EXPECT_EQ (controller.cardinality, Steinberg::PClassInfo::kManyInstances);

    // The SDK version is the one of the VST3 SDK that this build's framework bundles.
    EXPECT_STREQ (audioModule.sdkVersion, kVstVersionString);
    EXPECT_STREQ (controller.sdkVersion, kVstVersionString);

    // factory2's extra reference goes first, then the one GetPluginFactory returned; the module
    // itself stays loaded until LoadedModule's destructor runs at the end of the scope.
    factory2->release();
    factory->release();
}
