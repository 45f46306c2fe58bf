/*
 * Both ways in end at StartRoutine, so a routine lives with its runner object.
 */
#include "services/vexmora/RoutineRunner.h"

engine::RoutineHandle RoutineRunner::RunShared(engine::Routine routine) {
  return Instance()->Run(std::move(routine));
}

engine::RoutineHandle RoutineRunner::Run(engine::Routine routine) { return StartRoutine(std::move(routine)); }
