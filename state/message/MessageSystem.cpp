/*
 * Keeps the message queue and the three event channels as one set per world. PushMessage only
 * queues and announces; a message leaves the queue when NextMessage is called. Notices go straight
 * to their listeners.
 */
#include "state/message/MessageSystem.h"

#include <utility>

#include "engine/scene/world.h"

namespace {
struct MessageStatics {
  engine::Multicast<const MessageSystem::Package&> pushed;
  engine::Multicast<const MessageSystem::Package&> poped;
  engine::Multicast<const MessageSystem::Notify&> notify;
  std::deque<MessageSystem::Package> queue;
};
MessageStatics& Statics() { return engine::World::current().Static<MessageStatics>(); }
}  // namespace

engine::Multicast<const MessageSystem::Package&>& MessageSystem::OnMessagePushed() {
  return Statics().pushed;
}
engine::Multicast<const MessageSystem::Package&>& MessageSystem::OnMessagePoped() { return Statics().poped; }
engine::Multicast<const MessageSystem::Notify&>& MessageSystem::OnNotifyPushed() { return Statics().notify; }
std::deque<MessageSystem::Package>& MessageSystem::MsgQueue() { return Statics().queue; }

void MessageSystem::PushMessage(Package package) {
  MessageStatics& s = Statics();
  // Queued before the event, so a listener that calls NextMessage at once already finds it.
  s.queue.push_back(package);
  s.pushed.Invoke(package);
}

void MessageSystem::NextMessage() {
  MessageStatics& s = Statics();
  // With nobody listening the message stays queued instead of being lost.
  if (s.poped.empty() || s.queue.empty()) return;
  Package message = std::move(s.queue.front());
  // Removed before the handlers run, so one that calls NextMessage again gets the following
  // message.
  s.queue.pop_front();
  s.poped.Invoke(message);
}

void MessageSystem::PushNotify(Notify notify) {
  MessageStatics& s = Statics();
  if (s.notify.empty()) return;
  s.notify.Invoke(notify);
}
