// Registers the unlock screen's types and the methods designers may bind on them.
#pragma once

void RegisterUnlockTypes();
