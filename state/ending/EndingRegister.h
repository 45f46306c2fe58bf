// Makes the ending asset known to content by name, with its designer-callable method, and tells the
// screen setter where successful endings are announced.
#pragma once

void RegisterEndingTypes();
