/*
 * Registers the overlay form with the engine's type registry.
 */
#include "interface/overlayui/Register.h"

#include "engine/core/type.h"
#include "interface/overlayui/OverlayUIForm.h"

void RegisterOverlayUITypes() { engine::Types::Register<OverlayUIForm>(); }
