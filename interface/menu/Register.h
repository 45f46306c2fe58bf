// Makes the main menu, its bottom panel, the account screen and the scene relay known by name.
#pragma once

void RegisterMenuTypes();
