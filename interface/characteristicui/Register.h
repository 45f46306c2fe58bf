// Makes the statistic bars and change labels known to content by name.
#pragma once

void RegisterCharacteristicUITypes();
