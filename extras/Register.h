// Makes every type of the game known to content by name, subsystem by subsystem.
#pragma once

void RegisterGameTypes();
