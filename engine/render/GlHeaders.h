#pragma once
// OpenGL 3.3 core through libepoxy on the desktop; in the browser, OpenGL ES
// 3.0 (WebGL2) from the compiler's own headers. VC_GL_ES marks the latter.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#define VC_GL_ES 1
#else
#include <epoxy/gl.h>
#define VC_GL_ES 0
#endif
