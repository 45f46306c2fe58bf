// Registers the account screen's and the main menu's bottom panel's types.
#pragma once

void RegisterAccountTypes();
