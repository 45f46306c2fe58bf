/*
 * Registers both message assets and binds their push methods by name; RandomPush itself is not
 * bound and is reached through the three methods that choose its list.
 */
#include "state/message/MessageRegister.h"

#include "state/message/MessageObject.h"

void RegisterMessageTypes() {
  using engine::Types;
  Types::Register<MessageObject>();
  Types::Register<ItemMessageObject>();
  Types::Method<MessageObject>("PushMsg", &MessageObject::PushMsg);
  Types::Method<ItemMessageObject>("RandomPushAddMsg", &ItemMessageObject::RandomPushAddMsg);
  Types::Method<ItemMessageObject>("RandomPushReduceMsg", &ItemMessageObject::RandomPushReduceMsg);
  Types::Method<ItemMessageObject>("RandomPushUseMsg", &ItemMessageObject::RandomPushUseMsg);
}
