#pragma once
// GL entry points through libepoxy (GL 3.3 core on desktop, GLES 3.0 later), for the renderer's
// files only: nothing outside platform/render includes GL.
#include <epoxy/gl.h>
