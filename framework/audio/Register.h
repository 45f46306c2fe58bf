// Makes the audio component, the engine's audio types and the current world's clip loaders known.
#pragma once

void RegisterAudioTypes();
