// Makes the orientation layouts known to content by name.
#pragma once

void RegisterLayoutTypes();
