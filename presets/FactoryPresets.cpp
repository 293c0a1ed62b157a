/*
 * Builds the compiled-in preset table. Each row pairs a display name and a scene choice name with
 * a pointer to one of the constexpr knob arrays below, and every row but DEFAULT gives a count of
 * 4. The arrays live in an anonymous namespace with static storage, so the pointers the table
 * keeps stay valid for the whole program. Scene names are looked up later by their choice text, so
 * they must match the scene parameter's choices exactly.
 */
#include "FactoryPresets.h"

#include "processor/ParameterIds.h"

namespace gs
{
namespace
{
    using KnobValues = std::array<PresetParamValue, 4>;

    // The four knob values of a preset row, in the order space, size, tone, echo.
    constexpr KnobValues knobs (float space, float size, float tone, float echo)
    {
        // The outer braces initialise the std::array, the next pair its inner C array, and each
        // innermost pair one PresetParamValue.
        return { { { ParameterIds::space, space },
                   { ParameterIds::size, size },
                   { ParameterIds::tone, tone },
                   { ParameterIds::echo, echo } } };
    }

    // Values are in the knobs' own units, integers from 0 to 100, so NATURAL sets space 20, size
    // 30, tone 50 and echo 0 as written.
    constexpr KnobValues natural = knobs (20, 30, 50, 0);
    constexpr KnobValues ballad = knobs (45, 70, 40, 15);
    constexpr KnobValues uptempo = knobs (25, 30, 65, 10);
    constexpr KnobValues karaoke = knobs (35, 50, 55, 45);
    constexpr KnobValues karaokeBox = knobs (25, 20, 50, 60);
    constexpr KnobValues liveHouse = knobs (40, 50, 45, 15);
    constexpr KnobValues rock = knobs (30, 30, 60, 25);
    constexpr KnobValues acoustic = knobs (30, 50, 45, 0);
    constexpr KnobValues anisong = knobs (35, 40, 65, 20);
    constexpr KnobValues cityPop = knobs (35, 60, 60, 20);
    constexpr KnobValues chatAndSing = knobs (15, 30, 50, 0);
    constexpr KnobValues concert = knobs (50, 90, 50, 10);
    constexpr KnobValues streamSong = knobs (25, 50, 50, 30);
} // namespace

// Row 0 ("DEFAULT") carries no values, so every parameter takes its default.
const std::array<FactoryPreset, numFactoryPresets> factoryPresets { {
    { "DEFAULT", "HALL", nullptr, 0 },
    { "NATURAL", "STUDIO", natural.data(), 4 },
    { "BALLAD", "HALL", ballad.data(), 4 },
    { "UPTEMPO", "STUDIO", uptempo.data(), 4 },
    { "KARAOKE", "KARAOKE", karaoke.data(), 4 },
    { "KARAOKE BOX", "KARAOKE", karaokeBox.data(), 4 },
    { "LIVE HOUSE", "LIVE", liveHouse.data(), 4 },
    { "ROCK", "LIVE", rock.data(), 4 },
    { "ACOUSTIC", "STUDIO", acoustic.data(), 4 },
    { "ANISONG", "HALL", anisong.data(), 4 },
    { "CITY POP", "STUDIO", cityPop.data(), 4 },
    { "CHAT & SING", "STUDIO", chatAndSing.data(), 4 },
    { "CONCERT", "HALL", concert.data(), 4 },
    { "STREAM SONG", "HALL", streamSong.data(), 4 },
} };
} // namespace gs
