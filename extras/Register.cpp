#include "extras/Register.h"

#include "framework/Register.h"
#include "interface/layout/Register.h"
#include "interface/widgets/Register.h"
#include "services/Register.h"
#include "story/Register.h"
#include "story/richtext/Register.h"

void RegisterGameTypes() {
  RegisterFrameworkTypes();
  RegisterStoryTypes();
  RegisterRichTextTypes();
  RegisterWidgetTypes();
  RegisterLayoutTypes();
  RegisterServicesTypes();
}
