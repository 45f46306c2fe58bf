/*
 * Registers the clip, playback and card types with their callable methods, then adds the video
 * loaders to the asset store that is current at the time of the call.
 */
#include "state/overlay/OverlayRegister.h"

#include "state/overlay/Overlay.h"
#include "state/overlay/VideoMedia.h"

void RegisterOverlayTypes() {
  using engine::Types;
  Types::Register<VideoClipAsset>();
  Types::Register<VideoPlayback>();
  Types::Register<OverlayConfig>();
  Types::Method<OverlayConfig>("ShowThisOverlay", &OverlayConfig::ShowThisOverlay);
  Types::Method<VideoPlayback>("Play", &VideoPlayback::Play);
  Types::Method<VideoPlayback>("Stop", &VideoPlayback::Stop);
  Types::Method<VideoPlayback>("Pause", &VideoPlayback::Pause);
  AddVideoLoaders(engine::Assets::Get());
}
