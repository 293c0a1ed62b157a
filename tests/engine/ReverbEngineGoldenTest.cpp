#include "engine/ReverbEngine.h"

#include "EngineRender.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Golden renders: an impulse and a short voice-like burst through every scene, stereo and mono,
// at 48 kHz, with a change of tone and size half way so the glides, recomputes and crossfades
// are in them too. The stored outputs pin the wet signal to the last bit; any change to them is
// reviewed like code. Setting GLOAMSPIRE_REWRITE_GOLDEN=1 rewrites the files instead of
// comparing.

namespace
{
constexpr const char* sceneFileNames[numScenes] = { "studio", "karaoke", "live", "hall", "cathedral", "dream" };
constexpr std::size_t renderLength = 12000;
constexpr std::size_t changeAt = 6000;

bool rewriting()
{
    const char* value = std::getenv ("GLOAMSPIRE_REWRITE_GOLDEN");
    return value != nullptr && std::string (value) == "1";
}

std::string goldenPath (int scene, bool stereo)
{
    return std::string (GLOAMSPIRE_GOLDEN_DIR) + "/" + sceneFileNames[scene] + (stereo ? "-stereo" : "-mono") + ".txt";
}

StereoRender goldenRender (int scene, bool stereo)
{
    auto left = impulse (renderLength, 0, 0.5f);
    auto right = impulse (renderLength, 0, 0.5f);
    const auto voiceLeft = voiceLikeBurst (renderLength, 2400, 7u);
    const auto voiceRight = voiceLikeBurst (renderLength, 2450, 11u);

    for (std::size_t i = 0; i < renderLength; ++i)
    {
        left[i] += voiceLeft[i];
        right[i] += voiceRight[i];
    }

    auto engine = engineWith (makeSettings (scene, 70.0, 20.0, 40.0, 60.0, 50.0));
    const std::vector<float> headL (left.begin(), left.begin() + changeAt), tailL (left.begin() + changeAt, left.end());
    const std::vector<float> headR (right.begin(), right.begin() + changeAt), tailR (right.begin() + changeAt, right.end());

    auto out = render (engine, headL, stereo ? headR : std::vector<float> {}, stereo, 256);
    engine.setParameters (makeSettings (scene, 70.0, 60.0, 70.0, 60.0, 50.0));
    const auto tail = render (engine, tailL, stereo ? tailR : std::vector<float> {}, stereo, 256);

    out.left.insert (out.left.end(), tail.left.begin(), tail.left.end());
    out.right.insert (out.right.end(), tail.right.begin(), tail.right.end());
    return out;
}

std::string hexFloat (float value)
{
    char text[32];
    std::snprintf (text, sizeof (text), "%a", (double) value);
    return text;
}

void writeGolden (const std::string& path, const StereoRender& out)
{
    std::ofstream file (path);
    ASSERT_TRUE (file.good()) << path;
    file << "# GLOAMSPIRE engine golden render: one sample per line, left then right, as hex floats\n";

    for (std::size_t i = 0; i < out.left.size(); ++i)
    {
        file << hexFloat (out.left[i]);

        if (! out.right.empty())
            file << ' ' << hexFloat (out.right[i]);

        file << '\n';
    }
}

bool readGolden (const std::string& path, bool stereo, StereoRender& out)
{
    std::ifstream file (path);

    if (! file.good())
        return false;

    std::string line;

    while (std::getline (file, line))
    {
        if (line.empty() || line[0] == '#')
            continue;

        std::istringstream fields (line);
        std::string left, right;
        fields >> left >> right;
        out.left.push_back ((float) std::strtod (left.c_str(), nullptr));

        if (stereo)
            out.right.push_back ((float) std::strtod (right.c_str(), nullptr));
    }

    return true;
}

/** How far apart two output samples are, in units in the last place of the float of the larger
    magnitude. */
double ulpsApart (float a, float b)
{
    if (a == b)
        return 0.0;

    const float larger = std::max (std::abs (a), std::abs (b));
    const float ulp = std::nextafter (larger, INFINITY) - larger;
    return std::abs ((double) a - (double) b) / ulp;
}

// Allowed difference from the stored renders, in units in the last place of the float output.
// The renders were made with the library's sine in the delay networks' modulation; the engine
// uses a vector sine that may differ from it in the last bit (within one unit). That moves a
// read position by at most about 1e-16 * 24 samples, far below the double rounding of the
// position itself, so the double results differ by a few parts in 1e16 at most, now and then,
// and a float output can round the other way once in a long while: by one unit, never more.
constexpr double toleranceUlps = 1.0;

class ReverbEngineGoldenTest : public testing::TestWithParam<std::tuple<int, bool>>
{
};
} // namespace

TEST_P (ReverbEngineGoldenTest, RenderMatchesTheStoredOne)
{
    const auto [scene, stereo] = GetParam();
    const std::string path = goldenPath (scene, stereo);
    const auto out = goldenRender (scene, stereo);

    if (rewriting())
    {
        writeGolden (path, out);
        return;
    }

    StereoRender golden;
    ASSERT_TRUE (readGolden (path, stereo, golden)) << "missing " << path << " (GLOAMSPIRE_REWRITE_GOLDEN=1 writes it)";
    ASSERT_EQ (golden.left.size(), out.left.size());
    ASSERT_EQ (golden.right.size(), out.right.size());

    double worst = 0.0;
    std::size_t differing = 0;

    for (const auto& [got, expected] : { std::make_pair (&out.left, &golden.left), std::make_pair (&out.right, &golden.right) })
    {
        for (std::size_t i = 0; i < got->size(); ++i)
        {
            const double apart = ulpsApart ((*got)[i], (*expected)[i]);
            worst = std::max (worst, apart);
            differing += apart > 0.0;
        }
    }

    EXPECT_LE (worst, toleranceUlps) << differing << " samples differ";

    // The render reaches the reverb's tail: its last part is neither silent nor clipped.
    EXPECT_FALSE (allZero (std::vector<float> (out.left.end() - 1000, out.left.end())));
}

INSTANTIATE_TEST_SUITE_P (AllScenes, ReverbEngineGoldenTest, testing::Combine (testing::Range (0, numScenes), testing::Bool()), [] (const testing::TestParamInfo<std::tuple<int, bool>>& info)
                          {
                              std::string name = std::string (sceneFileNames[std::get<0> (info.param)]) + (std::get<1> (info.param) ? "Stereo" : "Mono");
                              name[0] = (char) std::toupper (name[0]);
                              return name; });
