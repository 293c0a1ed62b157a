#include "processor/StateBlob.h"
#include <gtest/gtest.h>
