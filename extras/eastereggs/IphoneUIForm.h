// The phone screen: a plain form whose page is all content.
#pragma once

#include "framework/ui/UIFormBase.h"

class IphoneUIForm : public UIFormBase {
  ENGINE_TYPE(IphoneUIForm, UIFormBase)
 public:
  void Reflect(engine::Archive& a) override { UIFormBase::Reflect(a); }
};
