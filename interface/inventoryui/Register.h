// Makes the inventory panel, its cells and option buttons known to content, with the panel's bound methods.
#pragma once

void RegisterInventoryUITypes();
