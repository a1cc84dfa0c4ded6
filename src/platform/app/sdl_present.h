#pragma once
// Presenting a frame drawn by a software GL driver in an X11 window: the changed part of the
// back buffer is copied to the window (GLX_MESA_copy_sub_buffer) instead of swapping. The back
// buffer is then never given up, so the next frame draws there only what changed (see
// RenderSettings::windowKeepsPicture), and the copy sends the X server only those pixels,
// where a swap sends the whole window.
//
// Only for software drivers (Mesa's llvmpipe and softpipe), which swap by copying the whole
// window anyway and do not wait for the display: a GPU driver's swap is cheap and paced by it.

namespace tt {

// Whether the current GL context is a software one on GLX that can copy part of its window.
bool canPresentByCopy();
// Copies that part (pixels from the window's bottom left) of the current context's back buffer
// to its window; flushes the GL commands before it.
void presentByCopy(int x, int y, int width, int height);

}  // namespace tt
