#pragma once

// The player's look, for content.
void RegisterLookTypes();
