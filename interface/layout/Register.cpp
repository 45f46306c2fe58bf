/*
 * Registers the orientation component and binds its three layout methods by name, so content can
 * switch the layout without waiting for OnEnable.
 */
#include "interface/layout/Register.h"

#include "interface/layout/UIOrientationReference.h"

void RegisterLayoutTypes() {
  using engine::Types;
  Types::Register<UIOrientationReference>();
  Types::Method<UIOrientationReference>("AutoSetUIReference", &UIOrientationReference::AutoSetUIReference);
  Types::Method<UIOrientationReference>("ToPortrait", &UIOrientationReference::ToPortrait);
  Types::Method<UIOrientationReference>("ToLandscape", &UIOrientationReference::ToLandscape);
}
