// Makes the main menu and the scene relay known by name.
#pragma once

void RegisterMenuTypes();
