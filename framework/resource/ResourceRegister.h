// Makes the resource loader's types (and the pack manifest) known to content by name.
#pragma once

void RegisterResourceTypes();
