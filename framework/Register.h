// Makes the framework's types known to content by name.
#pragma once

void RegisterFrameworkTypes();
