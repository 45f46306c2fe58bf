// Which one of a statistic's four value fields is meaningful.
#pragma once

enum class CharacteristicType { Int = 0, Float = 1, String = 2, Boolean = 3 };
