// Makes the keypad's types known to content by name.
#pragma once

void RegisterKeypadTypes();
