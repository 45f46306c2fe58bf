// Makes the characteristic types and their designer-callable methods known to content by name.
#pragma once

void RegisterCharacteristicTypes();
