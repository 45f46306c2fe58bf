// Registers the camera components of the first-person world by name for content.
#pragma once

void RegisterCameraTypes();
