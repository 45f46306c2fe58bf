// Registers the interaction kit's components (look ray, interactive objects, pick controller, doors,
// drawers, combining) and their designer-callable methods by name for content.
#pragma once

void RegisterInteractiveTypes();
