// Makes the developer console's types known to content by name.
#pragma once

void RegisterConsoleTypes();
