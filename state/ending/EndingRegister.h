// Makes the ending asset known to content by name, with its designer-callable method.
#pragma once

void RegisterEndingTypes();
