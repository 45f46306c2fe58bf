// Registers the login screen's types and the methods designers may bind on them.
#pragma once

void RegisterLoginTypes();
