// Makes the form types known by name.
#pragma once

void RegisterUiTypes();
