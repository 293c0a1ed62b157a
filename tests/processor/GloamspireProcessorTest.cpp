#include "processor/GloamspireProcessor.h"

#include <gtest/gtest.h>

TEST (GloamspireProcessorTest, NewInstanceSnapshotHoldsTheDefaults)
{
  GloamspireProcessor processor;
  const auto settings = processor.readReverbSettings();

  EXPECT_EQ (settings.scene, 3);
  EXPECT_EQ (settings.space, 40.0);
  EXPECT_EQ (settings.size, 50.0);
  EXPECT_EQ (settings.tone, 50.0);
  EXPECT_EQ (settings.echo, 30.0);
  EXPECT_EQ (settings.clear, 0.0);
  EXPECT_FALSE (settings.talk);
}
