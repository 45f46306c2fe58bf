// Makes the mission types and their designer-callable methods known to content by name.
#pragma once

void RegisterMissionTypes();
