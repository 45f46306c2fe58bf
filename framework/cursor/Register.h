// Makes the cursor components and the cursor image asset known by name.
#pragma once

void RegisterCursorTypes();
