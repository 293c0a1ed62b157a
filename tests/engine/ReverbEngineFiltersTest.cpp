/*
 * Checks each filter the engine designs from TONE and sample rate against the shared Biquad design
 * functions, coefficient for coefficient. Each test makes a bare engine with only its sample rate
 * set, calls one update method and compares the stored coefficients exactly; some also measure the
 * response with magnitudeDbAt to confirm the gain at a chosen frequency.
 */
#include "engine/ReverbEngine.h"

#include "FilterResponse.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Exact equality: the engine must call the same design with the same arguments, since any
// difference in rounding fails the match.
bool sameCoeffs (const BiquadCoeffs& a, const BiquadCoeffs& b)
{
    return a.b0 == b.b0 && a.b1 == b.b1 && a.b2 == b.b2 && a.a1 == b.a1 && a.a2 == b.a2;
}

// Computed rather than written as 1.4142, because exact comparison tells the two apart; the
// detector low-pass is checked against that literal instead.
const double butterworthDivisor = std::sqrt (2.0);

struct ToneRow
{
    double tone;
    double designHz;
};

// Only sampleRate is set; the update methods tested here need nothing more.
ReverbEngine engineAt (double sampleRate)
{
    ReverbEngine engine;
    engine.sampleRate = sampleRate;
    return engine;
}
} // namespace

TEST (ReverbEngineFiltersTest, SendHighPassFollowsTone)
{
    auto engine = engineAt (48000.0);
    // Tone maps to 100 Hz at 0 up to 250 Hz at 100, 1 Hz per step below 50 and 2 Hz per step
    // above; the -10 and 110 rows show clamping at both ends.
    const ToneRow rows[] = { { 0.0, 100.0 }, { 25.0, 125.0 }, { 50.0, 150.0 }, { 75.0, 200.0 }, { 100.0, 250.0 }, { -10.0, 100.0 }, { 110.0, 250.0 } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.tone);
        engine.updateSendHighPass (row.tone);
        EXPECT_TRUE (sameCoeffs (engine.sendHighPass, makeHighPass (row.designHz, butterworthDivisor, 48000.0)));
    }
}

TEST (ReverbEngineFiltersTest, EchoLowPassFollowsTone)
{
    auto engine = engineAt (48000.0);
    // 3500 Hz plus 25 Hz per tone step, clamped at both ends as the -20 and 300 rows show.
    const ToneRow rows[] = { { 0.0, 3500.0 }, { 50.0, 4750.0 }, { 100.0, 6000.0 }, { -20.0, 3500.0 }, { 300.0, 6000.0 } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.tone);
        engine.updateEchoLowPass (row.tone);
        EXPECT_TRUE (sameCoeffs (engine.echoLowPass, makeLowPass (row.designHz, butterworthDivisor, 48000.0)));
    }
}

TEST (ReverbEngineFiltersTest, EchoHighPassSitsAt250Hz)
{
    auto engine = engineAt (44100.0);
    // A fixed frequency, but the design still follows the sample rate, here 44.1 kHz.
    engine.updateEchoHighPass();
    EXPECT_TRUE (sameCoeffs (engine.echoHighPass, makeHighPass (250.0, butterworthDivisor, 44100.0)));
}

TEST (ReverbEngineFiltersTest, ToneTiltPivotsAround800Hz)
{
    auto engine = engineAt (48000.0);

    // Tone 50: two flat shelves, numerator equal to denominator.
    engine.updateToneTilt (50.0);

    for (const BiquadCoeffs& shelf : { engine.tiltLowShelf, engine.tiltHighShelf })
    {
        // b0 of 1 with b1 equal to a1 and b2 equal to a2 makes numerator and denominator
        // identical, a gain of exactly 1 at every frequency.
        EXPECT_EQ (shelf.b0, 1.0);
        EXPECT_EQ (shelf.b1, shelf.a1);
        EXPECT_EQ (shelf.b2, shelf.a2);
    }

    // Tone 0 is darker: the low shelf has A = 10^(4/40) (+4 dB), the high shelf A = 10^(-4/40).
    engine.updateToneTilt (0.0);
    EXPECT_TRUE (sameCoeffs (engine.tiltLowShelf, makeLowShelf (800.0, 4.0, 48000.0)));
    EXPECT_TRUE (sameCoeffs (engine.tiltHighShelf, makeHighShelf (800.0, -4.0, 48000.0)));
    // 0 Hz and 24000 Hz (Nyquist at 48 kHz) lie on the flat parts of the shelves, where the full
    // shelf gain shows.
    EXPECT_NEAR (magnitudeDbAt (engine.tiltLowShelf, 0.0, 48000.0), 4.0, 1e-9);
    EXPECT_NEAR (magnitudeDbAt (engine.tiltHighShelf, 24000.0, 48000.0), -4.0, 1e-9);

    engine.updateToneTilt (-40.0);
    EXPECT_TRUE (sameCoeffs (engine.tiltLowShelf, makeLowShelf (800.0, 4.0, 48000.0)));

    engine.updateToneTilt (100.0);
    EXPECT_TRUE (sameCoeffs (engine.tiltLowShelf, makeLowShelf (800.0, -4.0, 48000.0)));
    EXPECT_TRUE (sameCoeffs (engine.tiltHighShelf, makeHighShelf (800.0, 4.0, 48000.0)));
}

TEST (ReverbEngineFiltersTest, DeEssFilterAtZeroDbIsFlat)
{
    auto engine = engineAt (48000.0);
    // A non-zero design comes first, so the 0 dB call has to overwrite it.
    engine.updateDeEssFilter (-7.5);
    engine.updateDeEssFilter (0.0);

    EXPECT_EQ (engine.deEssEq.b0, 1.0);
    EXPECT_EQ (engine.deEssEq.b1, engine.deEssEq.a1);
    EXPECT_EQ (engine.deEssEq.b2, engine.deEssEq.a2);
}

TEST (ReverbEngineFiltersTest, DetectorAndDeEssDesignsAtTheirFrequencies)
{
    struct Row
    {
        double sampleRate;
        double sibilanceHz; // the detector band-pass and the de-ess EQ
    };

    // At 10 kHz the 7071 Hz designs are held at 0.49 * 10000 = 4900 Hz; the 4 kHz low-pass stays.
    const Row rows[] = { { 48000.0, 7071.0 }, { 10000.0, 4900.0 } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.sampleRate);
        auto engine = engineAt (row.sampleRate);
        engine.updateDetectorBandPass();
        engine.updateDetectorLowPass();
        engine.updateDeEssFilter (-6.0);

        EXPECT_TRUE (sameCoeffs (engine.detectorBandPass, makeBandPass (row.sibilanceHz, 2.82, row.sampleRate)));
        EXPECT_TRUE (sameCoeffs (engine.deEssEq, makePeakingEq (row.sibilanceHz, 1.8, -6.0, row.sampleRate)));
        EXPECT_TRUE (sameCoeffs (engine.detectorLowPass, makeLowPass (4000.0, 1.4142, row.sampleRate)));

        // At its centre the band-pass passes 0 dB and the peaking EQ cuts by its full -6 dB.
        EXPECT_NEAR (magnitudeDbAt (engine.detectorBandPass, row.sibilanceHz, row.sampleRate), 0.0, 1e-9);
        EXPECT_NEAR (magnitudeDbAt (engine.deEssEq, row.sibilanceHz, row.sampleRate), -6.0, 1e-9);
    }
}
