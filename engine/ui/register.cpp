/*
 * Enters the interface toolkit in the type registry: first its types, then the methods that can be
 * called on them by name. It creates no objects and hands Types only types, name strings and
 * member pointers. The strings are separate from the C++ identifiers, so renaming a method in code
 * leaves the name that callers use as it was.
 */
#include "engine/ui/register.h"

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/selectable.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widgets.h"

namespace engine {

void RegisterUiTypes() {
  Types::Register<RectTransform>();
  Types::Register<Canvas>();
  Types::Register<CanvasScaler>();
  Types::Register<CanvasGroup>();
  Types::Register<RectMask2D>();
  Types::Register<Texture2D>();
  Types::Register<Sprite>();
  Types::Register<Graphic>();
  Types::Register<UiImage>();
  Types::Register<RawImage>();
  Types::Register<Text>();
  // Selectable stands ahead of Button, Toggle and Slider, which derive from it.
  Types::Register<Selectable>();
  Types::Register<Button>();
  Types::Register<Toggle>();
  Types::Register<Slider>();
  Types::Register<ScrollRect>();
  Types::Register<InputField>();
  Types::Register<Joystick>();
  Types::Register<LayoutElement>();
  Types::Register<LayoutGroup>();
  Types::Register<HorizontalOrVerticalLayoutGroup>();
  Types::Register<HorizontalLayoutGroup>();
  Types::Register<VerticalLayoutGroup>();
  Types::Register<GridLayoutGroup>();
  Types::Register<ContentSizeFitter>();

  Types::Method<CanvasGroup>("SetAlpha", &CanvasGroup::SetAlpha);
  Types::Method<CanvasGroup>("SetInteractable", &CanvasGroup::SetInteractable);
  Types::Method<CanvasGroup>("SetBlocksRaycasts", &CanvasGroup::SetBlocksRaycasts);
  Types::Method<Graphic>("SetColorAlpha", &Graphic::SetColorAlpha);
  Types::Method<UiImage>("SetFillAmount", &UiImage::SetFillAmount);
  Types::Method<UiImage>("SetSprite", &UiImage::SetSprite);
  Types::Method<RawImage>("SetTexture", &RawImage::SetTexture);
  Types::Method<Text>("SetText", &Text::SetText);
  Types::Method<Selectable>("SetInteractable", &Selectable::SetInteractable);
  Types::Method<Selectable>("Select", &Selectable::Select);
  // Press makes its own checks, so a call by name on an inactive or non-interactable button does
  // nothing.
  Types::Method<Button>("Press", &Button::Press);
  // For Toggle and Slider the notifying setters are named, so a call by name raises onValueChanged
  // when the value changes.
  Types::Method<Toggle>("SetIsOn", &Toggle::SetIsOn);
  Types::Method<Slider>("SetValue", &Slider::SetValue);
  Types::Method<ScrollRect>("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition);
  Types::Method<ScrollRect>("SetHorizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition);
  // The name is given per type, so this entry is separate from the SetText of Text.
  Types::Method<InputField>("SetText", &InputField::SetText);
  Types::Method<InputField>("ActivateInputField", &InputField::ActivateInputField);
  Types::Method<InputField>("DeactivateInputField", &InputField::DeactivateInputField);
}

}  // namespace engine
