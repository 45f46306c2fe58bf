/*
 * Restoring any slot marks the skip form found in the world as skipped, whatever the slot holds.
 */
#include "interface/storyskip/StorySkipProgressPart.h"

#include "engine/scene/world.h"
#include "interface/storyskip/StorySkipUIForm.h"

void StorySkipProgressPart::Restore(const Progress&) {
  if (StorySkipUIForm* form = engine::world().FindFirst<StorySkipUIForm>(true)) form->MarkSkiped();
}
