// The interaction kit's scene singleton (its template lives in the framework, whose asset registry is one).
#pragma once

#include "framework/base/KitHostedSingleton.h"
