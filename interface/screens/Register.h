// Makes the settings, about and wall screens known to content.
#pragma once

void RegisterAppScreenTypes();
