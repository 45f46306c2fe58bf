// Registers the camera and screen effects (depth of field, pixelated camera, tilt effects, virtual
// camera zoom) for content.
#pragma once

void RegisterViewTypes();
