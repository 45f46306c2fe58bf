// Makes the navigation components known to content by name.
#pragma once

namespace engine {
void RegisterNavigationTypes();
}
