#pragma once

// Registers the compiled-in glyphs and pictures. The resource file lives in
// the static core library, whose registration the linker would otherwise drop.
void InitResources();
