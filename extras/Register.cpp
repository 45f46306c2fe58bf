#include "extras/Register.h"

#include "framework/Register.h"
#include "services/Register.h"

void RegisterGameTypes() {
  RegisterFrameworkTypes();
  RegisterServicesTypes();
}
