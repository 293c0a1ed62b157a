# The module's Windows version resource. The VST3 classes carry the plug-in version (1.0.0), while the
# DLL's version resource carries the module version 0.1.0 with the company and product names below.
# JUCE writes the resource from the target's configure-time info file, so on Windows that file is
# rewritten with the module version once the plug-in target exists. Other platforms have no such
# resource; the settings are declared here all the same so that the Windows build needs no other file.
set(GLOAMSPIRE_MODULE_COMPANY "Parvolund Zemvo")
set(GLOAMSPIRE_MODULE_DESCRIPTION "GLOAMSPIRE")
set(GLOAMSPIRE_MODULE_PRODUCT "GLOAMSPIRE")
set(GLOAMSPIRE_MODULE_VERSION "0.1.0")

if(WIN32)
    set_target_properties(GLOAMSPIRE PROPERTIES
        JUCE_COMPANY_NAME "${GLOAMSPIRE_MODULE_COMPANY}"
        JUCE_DESCRIPTION "${GLOAMSPIRE_MODULE_DESCRIPTION}"
        JUCE_PRODUCT_NAME "${GLOAMSPIRE_MODULE_PRODUCT}"
        JUCE_VERSION "${GLOAMSPIRE_MODULE_VERSION}"
        JUCE_BUILD_VERSION "${GLOAMSPIRE_MODULE_VERSION}")
    _juce_write_configure_time_info(GLOAMSPIRE)
endif()
