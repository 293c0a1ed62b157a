#include "presets/FactoryPresets.h"
#include "processor/GloamspireProcessor.h"
#include "tests/processor/ProcessorAudio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <vector>

namespace
{
// An impulse, then a minute of silence, through each factory preset: the tail stays finite and
// bounded, never turns subnormal, and ends in exact zeros instead of dithering on forever.
class GloamspireProcessorLongRunTest : public ::testing::TestWithParam<int>
{
};

struct TailSummary
{
    int nonFinite = 0;
    int subnormal = 0;
    float peak = 0.0f;
    int lastNonZero = -1; // frame index
    std::vector<double> energyPerSecond;
};
} // namespace

TEST_P (GloamspireProcessorLongRunTest, ImpulseTailDecaysToExactZeros)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int numBlocks = (int) (61 * sampleRate) / blockSize;

    GloamspireProcessor processor;
    static_cast<parvolund::PresetSource&> (processor.presetSource).loadPreset (GetParam());
    SCOPED_TRACE (processor.presetSource.getCurrentPresetName());
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> block (2, blockSize);
    TailSummary tail;
    tail.energyPerSecond.assign (62, 0.0);

    for (int b = 0; b < numBlocks; ++b)
    {
        block.clear();

        if (b == 0)
        {
            block.setSample (0, 0, 1.0f);
            block.setSample (1, 0, 1.0f);
        }

        ProcessorAudio::processBlock (processor, block);

        for (int channel = 0; channel < 2; ++channel)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const auto y = block.getSample (channel, i);

                if (! std::isfinite (y))
                    ++tail.nonFinite;
                else if (std::fpclassify (y) == FP_SUBNORMAL)
                    ++tail.subnormal;

                const auto frame = b * blockSize + i;

                if (y != 0.0f)
                    tail.lastNonZero = frame;

                tail.energyPerSecond[(size_t) (frame / (int) sampleRate)] += (double) y * (double) y;

                tail.peak = std::max (tail.peak, std::abs (y));
            }
        }
    }

    EXPECT_EQ (tail.nonFinite, 0);
    EXPECT_EQ (tail.subnormal, 0);
    EXPECT_LE (tail.peak, GloamspireProcessor::limiterCeiling);
    EXPECT_GT (tail.lastNonZero, (int) (0.1 * sampleRate)) << "the preset should ring";

    // No second of the tail holds more energy than the one before it, once the first has passed.
    for (size_t second = 2; second < tail.energyPerSecond.size(); ++second)
        EXPECT_LE (tail.energyPerSecond[second], tail.energyPerSecond[second - 1]) << "second " << second;

    // The last ten seconds are exact zeros.
    EXPECT_LT (tail.lastNonZero, (numBlocks * blockSize) - (int) (10 * sampleRate));
    std::cout << "[          ] " << processor.presetSource.getCurrentPresetName() << ": last non-zero sample after "
              << (double) tail.lastNonZero / sampleRate << " s\n";
}

INSTANTIATE_TEST_SUITE_P (FactoryPresets, GloamspireProcessorLongRunTest, ::testing::Range (0, gs::numFactoryPresets));
