/*
 * Fills the engine's type table that UIPoolConfig::FormNameOf later searches by type name.
 */
#include "framework/ui/Register.h"

#include "framework/ui/UIComponent.h"

void RegisterUiTypes() {
  using engine::Types;
  Types::Register<UIFormBase>();
  Types::Register<UIPoolConfig>();
  Types::Register<UIComponent>();
}
