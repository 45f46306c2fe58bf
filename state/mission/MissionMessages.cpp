/*
 * Builds rich-text messages from an enlarged bold heading and the mission's own texts, which are
 * inserted unescaped, so markup in a title or intro becomes part of the message.
 */
#include "state/mission/MissionMessages.h"

#include "state/mission/MissionConfig.h"

std::string MissionAddedMessage(const MissionConfig& config) {
  return "<b><size=120%>新任务</size></b>\n" + config.missionTitle + "\n" + config.missionIntro;
}

std::string MissionCompletedMessage(const MissionConfig& config) {
  return "<b><size=120%>任务:" + config.missionTitle + "</size></b>\n<size=110%>完成</size>\n" +
         config.completeIntro;
}

std::string MissionInvalidMessage(const MissionConfig& config) {
  return "<b><size=120%>任务:" + config.missionTitle + "</size></b>\n<size=110%>失效</size>\n" +
         config.invalidIntro;
}
