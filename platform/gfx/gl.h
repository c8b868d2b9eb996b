// The OpenGL functions the drawing code calls: libepoxy's loader on the desktop; the browser's
// WebGL2 (OpenGL ES 3.0) when built with SCENTSTACK_GLES. The drawing code includes this header,
// never a GL header of its own, and calls only what both have.
#pragma once

#ifdef SCENTSTACK_GLES
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
