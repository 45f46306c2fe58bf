// Makes the asset registries known to content by name.
#pragma once

void RegisterAssetTypes();
