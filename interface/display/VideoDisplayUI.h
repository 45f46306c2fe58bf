// The video view: plays a video node's clip at the node's size or the view's own, with the music
// paused, and finishes (or moves on by itself when there is no option) at the clip's end.
#pragma once

#include <glm/glm.hpp>

#include "engine/ui/rect_transform.h"
#include "engine/video/video_texture.h"
#include "interface/display/DisplayUI.h"

class VideoDisplayUI : public DisplayUI {
  ENGINE_TYPE(VideoDisplayUI, DisplayUI)
 public:
  engine::Ref<engine::VideoTexture> videoPlayer;  // renders into the view
  glm::vec2 originPos{0.0f};                      // the view's anchored position when it was created
  glm::vec2 originSize{0.0f};                     // and its size
  engine::Ref<engine::RectTransform> rt;

  const engine::TypeInfo& DisplayNodeType() const override { return VideoDisplayNode::StaticType(); }
  void Display(DisplayNode* node) override;
  // Whether this view keeps the music paused (from a Display until the clip's end).
  bool holdsMusicPause() const { return holdsMusicPause_; }

  // Creation: records the rectangle and listens for the clip's end.
  void Awake() override;
  // Switched off before the clip ended (the story moved on): the music is given back.
  void OnDisable() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 private:
  void OnLoopPoint();
  engine::Routine VideoEnd();
  void ReleaseMusic();

  engine::RoutineHandle cancelVideoCor;
  engine::Ref<engine::VideoTexture> listened_;
  bool holdsMusicPause_ = false;
};
