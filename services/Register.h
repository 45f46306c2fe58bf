// Makes the platform services' types known to content by name.
#pragma once

void RegisterServicesTypes();
