// Makes the message assets known to content by name, with their designer-callable methods.
#pragma once

void RegisterMessageTypes();
