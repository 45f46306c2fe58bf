// Designer assets that push player messages: a plain one, and one with random lines for an item.
#pragma once

#include <string>
#include <vector>

#include "engine/data/asset.h"

class MessageObject : public engine::Asset {
  ENGINE_TYPE(MessageObject, engine::Asset)
 public:
  // Turns each backslash followed by the letter n into a line break and queues the text.
  virtual void PushMsg(std::string info);
  void Reflect(engine::Archive& a) override { engine::Asset::Reflect(a); }
};

class ItemMessageObject final : public MessageObject {
  ENGINE_TYPE(ItemMessageObject, MessageObject)
 public:
  std::vector<std::string> addItemMessage;
  std::vector<std::string> reduceItemMessage;
  std::vector<std::string> useItemMessage;

  // Each pushes one line of its list, chosen uniformly at random; an empty list pushes nothing.
  void RandomPushAddMsg();
  void RandomPushReduceMsg();
  void RandomPushUseMsg();

  void Reflect(engine::Archive& a) override;

 private:
  void RandomPush(const std::vector<std::string>& lines);
};
