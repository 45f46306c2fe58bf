// Makes the guide, launch video, staged crash and pause menu forms known to content.
#pragma once

void RegisterFlowFormTypes();
