// Registers both copies of the contact trigger by name for content.
#pragma once

void RegisterTriggerTypes();
