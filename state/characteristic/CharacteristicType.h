// Which one of a statistic's four value fields is meaningful.
#pragma once

#include "engine/core/enum_values.h"

enum class CharacteristicType { Int = 0, Float = 1, String = 2, Boolean = 3 };
ENGINE_ENUM_VALUES(CharacteristicType, Int, Float, String, Boolean)
