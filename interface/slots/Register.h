// Registers the save and load screens' classes for content.
#pragma once

void RegisterSlotScreenTypes();
