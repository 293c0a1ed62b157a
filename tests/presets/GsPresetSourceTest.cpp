#include "presets/GsPresetSource.h"
#include <gtest/gtest.h>
