#pragma once

#include <array>

namespace gs
{
/** One parameter value of a factory preset, in the parameter's own units. */
struct PresetParamValue
{
    const char* paramId;
    float value;
};

/** A compiled-in preset: its name, the scene's choice name and the values it sets. Parameters
    without a value here take their defaults. */
struct FactoryPreset
{
    const char* name;
    const char* sceneName;
    const PresetParamValue* values;
    int numValues;
};

constexpr int numFactoryPresets = 14;

extern const std::array<FactoryPreset, numFactoryPresets> factoryPresets;
} // namespace gs
