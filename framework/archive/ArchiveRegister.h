// Makes the achievement asset known to content by name, with its designer-callable method.
#pragma once

void RegisterArchiveTypes();
