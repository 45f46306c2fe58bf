// Makes the achievement wall's grid, cells and detail panel known to content by name.
#pragma once

void RegisterArchiveScreenTypes();
