/*
 * Registers the prop classes, then binds the door's and printer's parameterless methods to string
 * names. SupplyDoorTrigger and TestSinLine get no method entries, as they act from engine
 * callbacks.
 */
#include "extras/props/Register.h"

#include "engine/core/type.h"
#include "extras/props/Printer.h"
#include "extras/props/SupplyDoor.h"
#include "extras/props/SupplyDoorTrigger.h"
#include "extras/props/TestSinLine.h"

void RegisterPropTypes() {
  using engine::Types;
  Types::Register<SupplyDoor>();
  Types::Register<SupplyDoorTrigger>();
  Types::Register<Printer>();
  Types::Register<TestSinLine>();
  // These strings are what content refers to; keep them when a C++ method is renamed, and change
  // only the pointer.
  Types::Method<SupplyDoor>("OpenDoor", &SupplyDoor::OpenDoor);
  Types::Method<SupplyDoor>("CloseDoor", &SupplyDoor::CloseDoor);
  Types::Method<SupplyDoor>("SetOriginPos", &SupplyDoor::SetOriginPos);
  Types::Method<SupplyDoor>("SetTargetPos", &SupplyDoor::SetTargetPos);
  Types::Method<SupplyDoor>("ToOriginPos", &SupplyDoor::ToOriginPos);
  Types::Method<SupplyDoor>("ToTargetPos", &SupplyDoor::ToTargetPos);
  Types::Method<Printer>("PrintPaper", &Printer::PrintPaper);
  Types::Method<Printer>("DropCurrentPaper", &Printer::DropCurrentPaper);
  Types::Method<Printer>("PushPaper", &Printer::PushPaper);
}
