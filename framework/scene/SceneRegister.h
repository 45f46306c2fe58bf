// Makes the scene loader's types known to content by name.
#pragma once

void RegisterSceneTypes();
