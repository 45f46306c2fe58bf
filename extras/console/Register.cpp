/*
 * Adds the console component to the engine's type registry.
 */
#include "extras/console/Register.h"

#include "engine/core/type.h"
#include "extras/console/ConsoleTerminal.h"

void RegisterConsoleTypes() { engine::Types::Register<ConsoleTerminal>(); }
