// Makes the mission panel's types known to content by name.
#pragma once

void RegisterMissionUITypes();
