#pragma once

// The character's parts, for content.
void RegisterCharacterTypes();
