/*
 * Enters the widget classes in the engine's type registry, then binds some of their methods to
 * name strings. It takes no input and keeps no state of its own.
 */
#include "interface/widgets/Register.h"

#include "interface/widgets/DistanceScaleUI.h"
#include "interface/widgets/DragableUI.h"
#include "interface/widgets/GridView.h"
#include "interface/widgets/HelpPanel.h"
#include "interface/widgets/SensitiveWordChecker.h"
#include "interface/widgets/SliderText.h"
#include "interface/widgets/TabGroup.h"
#include "interface/widgets/UIEffectTween.h"

void RegisterWidgetTypes() {
  using engine::Types;
  Types::Register<Grid>();
  Types::Register<GridView>();
  Types::Register<DragableUI>();
  Types::Register<DragUI>();
  Types::Register<Tab>();
  Types::Register<TabGroup>();
  Types::Register<UIEffectTween>();
  Types::Register<HelpPanel>();
  Types::Register<SliderText>();
  Types::Register<DistanceScaleUI>();
  Types::Register<SensitiveWordChecker>();

  // Content finds a method by the string, not by the C++ identifier, so renaming the C++ method is
  // harmless while changing the string breaks content that uses it.
  Types::Method<GridView>("DeleteAllGrids", &GridView::DeleteAllGrids);
  Types::Method<Tab>("Show", &Tab::Show);
  Types::Method<Tab>("Hide", &Tab::Hide);
  Types::Method<Tab>("ShowThisTab", &Tab::ShowThisTab);
  Types::Method<TabGroup>("ShowTab", &TabGroup::ShowTab);
  Types::Method<HelpPanel>("ShowHelpPanel", &HelpPanel::ShowHelpPanel);
}
