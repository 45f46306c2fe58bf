// Makes the prison mini-game's types known to content by name.
#pragma once

void RegisterPrisonTypes();
