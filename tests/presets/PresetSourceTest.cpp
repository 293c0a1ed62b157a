#include "presets/PresetSource.h"
#include <gtest/gtest.h>
