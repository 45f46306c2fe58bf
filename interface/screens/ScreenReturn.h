// The way back from the screens the main menu opens: the menu again, but only while the menu flow runs.
#pragma once

// Opens "MainMenu" when the current procedure is the main-menu one; does nothing otherwise.
void ReopenMainMenuIfInMenu();
