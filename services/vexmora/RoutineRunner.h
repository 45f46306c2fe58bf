// Runs deferred routines for code that has no behaviour of its own.
#pragma once

#include "services/vexmora/ServiceSingleton.h"

class RoutineRunner final : public ServiceHostedSingleton<RoutineRunner> {
  ENGINE_TYPE(RoutineRunner, ServiceHostedSingleton<RoutineRunner>)
 public:
  // On the shared instance (made on first use, kept across scene changes).
  static engine::RoutineHandle RunShared(engine::Routine routine);
  // On this instance: it stops with this object.
  engine::RoutineHandle Run(engine::Routine routine);
};
