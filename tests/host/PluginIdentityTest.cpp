#include "tests/host/HostedPlugin.h"

#include <gtest/gtest.h>

TEST (PluginIdentityTest, HostSeesNameVendorVersionAndCategory)
{
  const auto description = describePluginUnderTest();

  EXPECT_EQ (description.name, "GLOAMSPIRE");
  EXPECT_EQ (description.manufacturerName, "Parvolund Zemvo");
  EXPECT_EQ (description.version, "1.0.0");
  EXPECT_EQ (description.category, "Fx");
  EXPECT_EQ (description.pluginFormatName, "VST3");
  EXPECT_FALSE (description.isInstrument);
}
