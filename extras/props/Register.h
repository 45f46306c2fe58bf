// Makes the scene props' types (supply door, printer, sine line) known to content by name.
#pragma once

void RegisterPropTypes();
