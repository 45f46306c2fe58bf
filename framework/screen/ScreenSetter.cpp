/*
 * Holds the screen orientation and the cursor lock at the values set on this component. Awake
 * applies them and subscribes to the ending event, Start turns on rotation between the allowed
 * sides, and LateUpdate writes back a setting that differs. A change to cursorLockMode, from the
 * static setter or the ending handler, therefore reaches the input through LateUpdate.
 */
#include "framework/screen/ScreenSetter.h"

#include "engine/data/archive.h"
#include "engine/platform/platform.h"
#include "engine/scene/world.h"

namespace {

struct OriginLock {
  engine::CursorLockMode mode = engine::CursorLockMode::None;
};

bool LandscapeAllowed(const ScreenAutorotate& r) { return r.LandscapeLeft() || r.LandscapeRight(); }

ScreenSetter::SucceedSource& CurrentSucceedSource() {
  static ScreenSetter::SucceedSource source = nullptr;
  return source;
}

}  // namespace

// Without a setter in the world this reads None, and SetCursorLockMode does nothing.
engine::CursorLockMode ScreenSetter::CursorLockMode() {
  ScreenSetter* setter = engine::World::current().FindFirst<ScreenSetter>();
  return setter ? setter->cursorLockMode : engine::CursorLockMode::None;
}

void ScreenSetter::SetCursorLockMode(engine::CursorLockMode mode) {
  if (ScreenSetter* setter = engine::World::current().FindFirst<ScreenSetter>())
    setter->cursorLockMode = mode;
}

engine::CursorLockMode ScreenSetter::Origin_CursorLockMode() {
  return engine::World::current().Static<OriginLock>().mode;
}

void ScreenSetter::SetOrigin_CursorLockMode(engine::CursorLockMode mode) {
  engine::World::current().Static<OriginLock>().mode = mode;
}

void ScreenSetter::OnGameEndingCompletedEventHandler(Ending*) {
  cursorLockMode = engine::CursorLockMode::None;
}

// Must be set before Awake, which subscribes only if a source is there, and kept until OnDestroy,
// which asks it for the event again.
void ScreenSetter::SetSucceedSource(SucceedSource source) { CurrentSucceedSource() = source; }

void ScreenSetter::Awake() {
  engine::Input& input = engine::Input::Get();
  if (engine::Platform::Get().isMobile())
    cursorLockMode = engine::CursorLockMode::None;
  else
    input.SetCursorLockState(cursorLockMode);
  // Recorded after the platform choice, so a phone records None whatever the component was set to.
  SetOrigin_CursorLockMode(cursorLockMode);

  engine::Screen& screen = input.screen();
  screen.SetOrientation(orientation);
  screen.autorotateToPortrait = screenAutorotate.Portrait();
  screen.autorotateToPortraitUpsideDown = screenAutorotate.PortraitUpsideDown();
  screen.autorotateToLandscapeLeft = screenAutorotate.LandscapeLeft();
  screen.autorotateToLandscapeRight = screenAutorotate.LandscapeRight();
  // With orientation AutoRotation and a landscape side allowed, the screen begins at LandscapeLeft
  // and Start returns it to AutoRotation. With portrait sides only, both steps are skipped.
  if (LandscapeAllowed(screenAutorotate) && screen.orientation() == engine::ScreenOrientation::AutoRotation)
    screen.SetOrientation(engine::ScreenOrientation::LandscapeLeft);

  if (SucceedSource source = CurrentSucceedSource()) {
    source()->Add({this, &ScreenSetter::OnGameEndingCompletedEventHandler});
    subscribed_ = true;
  }
}

void ScreenSetter::Start() {
  // Starts in landscape, then rotates between the allowed orientations.
  engine::Screen& screen = engine::Input::Get().screen();
  if (LandscapeAllowed(screenAutorotate) && screen.orientation() == engine::ScreenOrientation::LandscapeLeft)
    screen.SetOrientation(engine::ScreenOrientation::AutoRotation);
}

void ScreenSetter::LateUpdate() {
  engine::Input& input = engine::Input::Get();
  // Phones have no cursor to hold.
  if (engine::Platform::Get().isMobile() && cursorLockMode != engine::CursorLockMode::None)
    cursorLockMode = engine::CursorLockMode::None;
  if (input.cursorLockState() != cursorLockMode) input.SetCursorLockState(cursorLockMode);
  // After Start, an orientation of AutoRotation already matches here, so the screen is not written
  // again.
  if (input.screen().orientation() != orientation) input.screen().SetOrientation(orientation);
}

void ScreenSetter::OnDestroy() {
  // Without a subscription the source may be null, and calling it below would crash.
  if (!subscribed_) return;
  subscribed_ = false;
  CurrentSucceedSource()()->Remove({this, &ScreenSetter::OnGameEndingCompletedEventHandler});
}

void ScreenSetter::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  // The quoted names are the keys used in content, so renaming one cuts existing content off from
  // its member.
  a("orientation", orientation);
  a("screenAutorotate", screenAutorotate);
  a("cursorLockMode", cursorLockMode);
}
