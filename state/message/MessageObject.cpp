/*
 * Turns designer text into queued player messages. The three RandomPush variants pick a line from
 * their own list and send it through PushMsg, so line breaks are handled alike for all.
 */
#include "state/message/MessageObject.h"

#include "engine/platform/platform.h"
#include "state/message/MessageSystem.h"

void MessageObject::PushMsg(std::string info) {
  std::string text;
  text.reserve(info.size());
  for (size_t i = 0; i < info.size(); ++i) {
    // The bounds test keeps a lone backslash at the end as it is; the four characters a\nb become
    // three, with a real break in the middle.
    if (info[i] == '\\' && i + 1 < info.size() && info[i + 1] == 'n') {
      text += '\n';
      ++i;
    } else {
      text += info[i];
    }
  }
  MessageSystem::PushMessage(engine::Value(std::move(text)));
}

void ItemMessageObject::RandomPush(const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  int index = engine::Random::Get().Range(0, int(lines.size()));
  PushMsg(lines[size_t(index)]);
}

void ItemMessageObject::RandomPushAddMsg() { RandomPush(addItemMessage); }
void ItemMessageObject::RandomPushReduceMsg() { RandomPush(reduceItemMessage); }
void ItemMessageObject::RandomPushUseMsg() { RandomPush(useItemMessage); }

void ItemMessageObject::Reflect(engine::Archive& a) {
  MessageObject::Reflect(a);
  a("addItemMessage", addItemMessage);
  a("reduceItemMessage", reduceItemMessage);
  a("useItemMessage", useItemMessage);
}
