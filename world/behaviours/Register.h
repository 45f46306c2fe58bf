// Registers the small scene behaviours and their designer-callable operations by name for content.
#pragma once

void RegisterBehaviourTypes();
