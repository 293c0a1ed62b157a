#include "engine/SeededDraws.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace
{
/** Hands out a fixed list of 32-bit outputs and counts how many were taken. */
struct ScriptedGenerator
{
    std::vector<std::uint32_t> outputs;
    std::size_t taken = 0;

    std::uint32_t operator()() { return outputs.at (taken++); }
};
} // namespace

TEST (SeededDrawsTest, GeneratorIsTheStandardMersenneTwister)
{
    std::mt19937 generator (5489u);
    std::uint32_t output = 0;

    for (int n = 0; n < 10000; ++n)
        output = (std::uint32_t) generator();

    EXPECT_EQ (output, 4123659995u);
}

TEST (SeededDrawsTest, UniformUnitBuildsA53BitFraction)
{
    // The first output gives its upper 21 bits as the low bits, the second the upper 32 bits.
    ScriptedGenerator largest { { 0xffffffffu, 0xffffffffu } };
    EXPECT_EQ (uniformUnit (largest), (9007199254740992.0 - 1.0) / 9007199254740992.0);
    EXPECT_EQ (largest.taken, 2u);

    ScriptedGenerator lowBits { { 0x000007ffu, 0u } };
    EXPECT_EQ (uniformUnit (lowBits), 0.0);

    ScriptedGenerator oneStep { { 0x00000800u, 0u } };
    EXPECT_EQ (uniformUnit (oneStep), 1.0 / 9007199254740992.0);

    ScriptedGenerator half { { 0u, 0x80000000u } };
    EXPECT_EQ (uniformUnit (half), 0.5);
}

TEST (SeededDrawsTest, UniformIndexTakesTheUpperBitsAndRejectsTheBiasedZone)
{
    struct Row
    {
        int n;
        std::vector<std::uint32_t> outputs;
        int expected;
        std::size_t taken;
    };

    const Row rows[] = {
        { 1, { 0u }, 0, 1 }, // n = 1 takes exactly one output, even the one that looks biased
        { 1, { 0xffffffffu }, 0, 1 },
        { 16, { 0xffffffffu }, 15, 1 },
        { 16, { 0x10000000u }, 1, 1 },
        { 16, { 0u }, 0, 1 }, // 2^32 is a multiple of 16: nothing is biased
        { 3, { 0u, 0x80000000u }, 1, 2 }, // low bits 0 < (2^32 - 3) mod 3 = 1: drawn again
        { 3, { 1u }, 0, 1 }, // low bits 3 are not below 3
        { 15, { 0u, 0u, 0x55555556u }, 5, 3 }, // (2^32 - 15) mod 15 = 1
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.n);
        ScriptedGenerator generator { row.outputs };
        EXPECT_EQ (uniformIndex (generator, row.n), row.expected);
        EXPECT_EQ (generator.taken, row.taken);
    }
}
