// Makes the platform services' types known to content by name, and the adverts and reports to the screens.
#pragma once

void RegisterServicesTypes();
