// The queue of player messages, shown one after another, and the channel of notices shown at once.
#pragma once

#include <deque>
#include <vector>

#include "engine/core/type.h"
#include "engine/events/delegate.h"

// Messages are texts with rich-text tags in the game; a notice is a list of values (its text and,
// optionally, a picture). Everything here lives for the run (one set per world).
class MessageSystem {
 public:
  using Package = engine::Value;
  using Notify = std::vector<engine::Value>;

  static engine::Multicast<const Package&>& OnMessagePushed();
  static engine::Multicast<const Package&>& OnMessagePoped();
  static engine::Multicast<const Notify&>& OnNotifyPushed();
  // First in, first out; never cleared, so messages pushed outside play are shown later.
  static std::deque<Package>& MsgQueue();

  // Queues the message, then raises OnMessagePushed.
  static void PushMessage(Package package);
  // With a listener on OnMessagePoped and a message queued, hands the oldest one to it.
  static void NextMessage();
  // Raises OnNotifyPushed when someone listens; a notice is never queued.
  static void PushNotify(Notify notify);
};
