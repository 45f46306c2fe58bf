// Makes the save store's types known to content by name.
#pragma once

void RegisterSaveTypes();
