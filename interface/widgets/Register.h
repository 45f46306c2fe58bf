// Makes the generic widgets and their designer-callable methods known to content by name.
#pragma once

void RegisterWidgetTypes();
