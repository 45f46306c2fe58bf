// The player messages that tell of a mission being added, completed or becoming invalid.
#pragma once

#include <string>

class MissionConfig;

std::string MissionAddedMessage(const MissionConfig& config);
std::string MissionCompletedMessage(const MissionConfig& config);
std::string MissionInvalidMessage(const MissionConfig& config);
