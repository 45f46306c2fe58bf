// Makes the saved-data utility asset and its designer-callable methods known to content by name.
#pragma once

void RegisterDataUtilityTypes();
