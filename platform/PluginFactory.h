// What the entry point asks of the product: one new effect for a host.
// Defined by the plug-in module, so this layer knows nothing of the effect.
#pragma once

#include "platform/Vst24.h"

// Null when the effect cannot be made; the entry point has already checked
// the host.
vst::AEffect* createPlugin(vst::HostCallback host);
