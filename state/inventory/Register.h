// Makes the inventory types and their designer-callable methods known to content by name.
#pragma once

void RegisterInventoryTypes();
