// Makes the procedure machine and the procedures known by name.
#pragma once

void RegisterProcedureTypes();
