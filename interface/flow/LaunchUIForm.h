// The launch video: plays the launch clip once into a raw image and announces its end.
#pragma once

#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"
#include "framework/ui/UIFormBase.h"
#include "state/overlay/VideoMedia.h"

class LaunchUIForm : public UIFormBase {
  ENGINE_TYPE(LaunchUIForm, UIFormBase)
 public:
  engine::Ref<engine::RawImage> displayImage;
  engine::Ref<VideoPlayback> videoPlayer;
  engine::Ref<VideoClipAsset> launchVideo;
  engine::Ref<engine::Texture2D> renderTexture;  // made at the clip's size when played

  void OnOpen() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 private:
  void OnVideoEnd(VideoPlayback* player);
  void Finish();
  engine::Ref<VideoPlayback> listened_;
};
