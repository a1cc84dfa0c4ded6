#pragma once
// The renderer's shader bodies (no version line: see shader.h). Each keeps to what GLSL 330
// core and GLSL ES 300 both accept: explicit float literals, no implicit int-to-float, in/out,
// layout locations on vertex inputs and fragment outputs only.

namespace tt::glsl {

// Lit meshes, built in variants by the TEXTURED, LID (can lids on cylinder caps), SHADOWS and
// FLAT_GRID defines: software renderers run both sides of a branch, so each draw pays only for
// its own. FLAT_GRID is a finely divided flat surface (the floor plane): its normal and which
// side faces the eye are the same over the whole surface, and the haze changes little across a
// cell, so those are worked out per vertex instead of per pixel.
// Base colour times a tint-masked texture, a directional light with a filtered
// shadow map, a sky/ground ambient, Blinn-Phong highlights, a soft rim and a little distance haze.
// Colours arrive as display (sRGB) values and are lit in linear light.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec2 uTiling;
uniform vec3 uEye;
uniform float uHazeDensity;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vUv;
out vec4 vLight;
#if FLAT_GRID
out float vHaze;
#endif
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = normalize(uNormalMatrix * aNormal);
  vUv = vec3(aUv.xy * uTiling, aUv.z);
  // Pushing the shadow lookup a little along the normal removes acne on curved cans.
  vLight = uLightViewProj * vec4(world.xyz + vNormal * 0.015, 1.0);
#if FLAT_GRID
  vec3 toEye = uEye - world.xyz;
  if (dot(vNormal, toEye) < 0.0) vNormal = -vNormal;
  vHaze = 1.0 - exp(-length(toEye) * uHazeDensity);
#endif
  gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vUv;
in vec4 vLight;
#if FLAT_GRID
in float vHaze;
#endif
uniform vec4 uColor;
uniform float uShininess;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform float uShadowStrength;  // 1: shadowed parts get the ambient light only
uniform vec3 uLightDir;        // the direction light travels, normalised
uniform vec3 uLightColor;      // linear, intensity included
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uEye;
uniform vec3 uHaze;
uniform float uHazeDensity;
uniform float uOpacity;
uniform float uNone;  // never set: GL starts it at 0
layout(location = 0) out vec4 fragColor;

// Gamma 2 instead of 2.2: a square and a square root are far cheaper than pow on software
// renderers, and the difference is not visible in this game's flat colours.
vec3 toLinear(vec3 c) { return c * c; }

float shadowAt(vec3 p) {
#if !SHADOWS
  return 1.0;
#endif
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
  // Two bilinear-filtered comparisons half a texel either side: eight texels, soft edges, at
  // half the cost of a wider kernel on software renderers.
  float o = uShadowTexel * 0.75;
  float s = 2.0 * (texture(uShadowMap, vec3(p.xy + vec2(-o, o * 0.5), p.z)) +
                   texture(uShadowMap, vec3(p.xy + vec2(o, -o * 0.5), p.z)));
  return mix(1.0, s * 0.25, uShadowStrength);
}

vec3 lid(vec2 uv) {
  // A pressed metal lid: rim, a sunken panel, the rivet and the pull tab.
  vec2 p = uv * 2.0 - 1.0;
  float r = length(p);
  float k = 0.82;
  k -= 0.25 * smoothstep(0.80, 0.84, r) * (1.0 - smoothstep(0.88, 0.92, r));
  k += 0.08 * smoothstep(0.92, 0.96, r);
  float tab = length((p - vec2(0.0, 0.28)) / vec2(0.28, 0.42));
  k -= 0.12 * (1.0 - smoothstep(0.9, 1.0, tab)) * smoothstep(0.55, 0.65, tab);
  k -= 0.2 * (1.0 - smoothstep(0.06, 0.09, length(p - vec2(0.0, 0.05))));
  return vec3(k, k * 1.01, k * 1.04);
}

void main() {
  vec3 base = uColor.rgb;
  float metal = 0.0;
#if LID
  if (vUv.z > 0.5) {
    base = lid(fract(vUv.xy));
    metal = 1.0;
  } else
#endif
#if TEXTURED
  {
    vec4 t = texture(uTexture, vUv.xy);
    // Alpha is the tint mask: the material colour shows where it is 1.
    base = mix(t.rgb, t.rgb * uColor.rgb, t.a);
    metal = (1.0 - t.a) * step(0.7, min(t.r, min(t.g, t.b))) * step(abs(t.r - t.b), 0.08);
  }
#endif
  vec3 albedo = toLinear(base);
#if FLAT_GRID
  vec3 n = vNormal;
#else
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
#endif
  vec3 v = normalize(uEye - vWorld);
  vec3 l = -uLightDir;
  float ndl = max(dot(n, l), 0.0);
  vec3 lp = vLight.xyz / vLight.w * 0.5 + 0.5;
  float sh = shadowAt(lp);
  // Hemisphere ambient, brighter towards the sky.
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 color = albedo * (ambient + uLightColor * ndl * sh);
  // Highlights: shininess 0..1 maps to a broad sheen up to a tight glint; metal glints more.
  float shin = clamp(uShininess + metal * 0.5, 0.0, 1.0);
  vec3 h = normalize(l + v);
  // x^e as exp2(e * log2(x)) with log2(x) ~ (x - 1) / ln 2: exact at the peak, a hair wide in
  // the faint tail, and one transcendental instead of two on every pixel.
  float highlight = exp2(mix(8.0, 160.0, shin * shin) * 1.442695 * (max(dot(n, h), 0.0) - 1.0)) * shin * (0.25 + 0.75 * shin);
  color += uLightColor * highlight * sh * ndl;
  // A soft rim of sky light on the edges makes round shapes read against the wall.
  float rim = 1.0 - max(dot(n, v), 0.0);
  rim = rim * rim * rim;
  color += uAmbientSky * rim * 0.22;
#if FLAT_GRID
  float haze = vHaze;
#else
  float haze = 1.0 - exp(-length(uEye - vWorld) * uHazeDensity);
#endif
  color = mix(color, toLinear(uHaze), haze);
  // Times uNone, the inputs the textured can and floor variants read: every variant then lays out
  // its inputs alike, for a software driver's sake (see the 2D batch's sprites).
  float opacity = uOpacity;
#if FLAT_GRID
  opacity += uNone * (vUv.x + vUv.y);
#elif !LID
  opacity += uNone * (vUv.x + vUv.y + vUv.z);
#endif
  fragColor = vec4(sqrt(max(color, vec3(0.0))), opacity);
}
)";

// Depth only, for the shadow map.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPosition, 1.0); }
)";
inline constexpr const char* kShadowFragment = R"(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Nothing drawn (every corner at one point), but the shadow map bound and read: run first in the
// main pass, it makes a software driver wait for the shadow pass while the main pass is still
// empty, instead of at the first lit mesh, where it would cut the pass in two (clear, rest).
inline constexpr const char* kShadowWaitVertex = R"(
void main() { gl_Position = vec4(0.0, 0.0, 0.0, 1.0); }
)";
inline constexpr const char* kShadowWaitFragment = R"(
uniform sampler2DShadow uShadowMap;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(texture(uShadowMap, vec3(0.5, 0.5, 0.5))); }
)";

// Full-screen passes (the sky, the edge smoothing): one triangle over the target, at the depth
// SCREEN_Z (in -1..1) that the pass defines. vScreen runs 0..1 across the target. The spare values
// are read by no pass (times uNone): with them these passes hand on as many values as the meshes
// and the 2D batch, and a software driver draws all three with the one triangle set-up it builds
// for that layout, instead of building another at start.
inline constexpr const char* kScreenVertex = R"(
layout(location = 0) in vec2 aPosition;
out vec2 vScreen;
out vec4 vSpareA;
out vec4 vSpareB;
out vec3 vSpareC;
void main() {
  vScreen = aPosition * 0.5 + 0.5;
  // Each spare value a different one: the GLSL linker passes a repeated value, or a constant,
  // only once.
  vSpareA = vec4(aPosition * 2.0, aPosition * 3.0);
  vSpareB = vec4(aPosition * 4.0, aPosition * 5.0);
  vSpareC = vec3(aPosition * 6.0, aPosition.x * 7.0);
  gl_Position = vec4(aPosition, SCREEN_Z, 1.0);
}
)";
// The inputs of a full-screen pass's pixels, put before its body. spares() reads the spare
// values, and is 0.
inline constexpr const char* kScreenInputs = R"(
in vec2 vScreen;
in vec4 vSpareA;
in vec4 vSpareB;
in vec3 vSpareC;
uniform float uNone;  // never set: GL starts it at 0
float spares() { return uNone * (dot(vSpareA, vec4(1.0)) + dot(vSpareB, vec4(1.0)) + dot(vSpareC, vec3(1.0))); }
)";

// The sky: one full-screen triangle behind everything, a gradient by view direction with a
// glow around the sun.
inline constexpr const char* kSkyFragment = R"(
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uSunDir;   // towards the sun
uniform vec3 uSunColor;
layout(location = 0) out vec4 fragColor;
void main() {
  // The view ray through this pixel, from the near plane to the far one.
  vec2 ndc = vScreen * 2.0 - 1.0 + spares();
  vec4 far = uInvViewProj * vec4(ndc, 1.0, 1.0);
  vec4 near = uInvViewProj * vec4(ndc, -1.0, 1.0);
  vec3 d = normalize(far.xyz / far.w - near.xyz / near.w);
  // One pow for both halves (a software renderer would work out both sides of a choice), and
  // the sun's powers by squaring.
  bool up = d.y > 0.0;
  vec3 c = mix(uHorizon, up ? uTop : uBottom, pow(abs(d.y), up ? 0.6 : 0.4));
  float s2 = max(dot(d, uSunDir), 0.0);
  s2 *= s2;
  float s8 = s2 * s2;
  s8 *= s8;
  float s64 = s8 * s8;
  s64 *= s64 * s64 * s64;
  c += uSunColor * (s64 * 0.6 + s8 * 0.15);
  fragColor = vec4(c, 1.0);
}
)";

// Particles: camera-facing quads built on the CPU, a soft round blob with a hot core.
inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";
inline constexpr const char* kParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
  float r = length(vUv * 2.0 - 1.0);
  float a = (1.0 - smoothstep(0.2, 1.0, r)) * vColor.a;
  vec3 c = mix(vColor.rgb, vec3(1.0, 1.0, 0.9), (1.0 - smoothstep(0.0, 0.35, r)) * 0.6);
  fragColor = vec4(c * a, a);  // premultiplied
}
)";

// The 2D batch: sprites (MODE 1), analytic rounded rectangles with soft shadows (MODE 2) and
// distance-field text (MODE 3), one program per mode, runs of quads drawn in order. Colours are premultiplied in the shader; blending is one, one-minus-source-alpha.
inline constexpr const char* kBatchVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aParams;
layout(location = 4) in float aMode;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vParams;
// Read by no mode (times uNone): with it the batch passes as many values as the meshes do, and a
// software driver runs both with the triangle set-up code it builds once for that layout.
out vec3 vSpare;
void main() {
  vUv = aUv;
  vColor = aColor;
  vParams = aParams;
  vSpare = vec3(aPosition, aMode);
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";
inline constexpr const char* kBatchFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vParams;
in vec3 vSpare;
uniform sampler2D uSprites;
uniform sampler2D uFont;
uniform float uNone;  // never set: GL starts it at 0
layout(location = 0) out vec4 fragColor;
void main() {
  // Every input, times uNone, whichever a mode needs: every mode (and the meshes) then lays out
  // its inputs alike. A software driver builds its triangle set-up code once for each layout of
  // inputs, and each build costs milliseconds at start.
  vec4 c = vColor + uNone * (vParams.x + vParams.y + vParams.z + vParams.w + vSpare.x + vSpare.y + vSpare.z);
#if MODE == 1
  // Sprites are stored premultiplied.
  fragColor = texture(uSprites, vUv) * c;
  return;
#endif
  float a = 1.0;
#if MODE == 2
  // Rounded rectangle: vUv is the local position from the centre in pixels, params are the
  // half size, the corner radius and the edge softness in pixels; a negative softness is an
  // outline that many pixels wide instead, inside the edge.
  vec2 q = abs(vUv) - vParams.xy + vec2(vParams.z);
  float d = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - vParams.z;
  float w = max(vParams.w, 0.75);
  float band = max(-vParams.w, 0.0);
  a = 1.0 - smoothstep(-w, w, d);
  a *= band > 0.0 ? smoothstep(-band - 0.75, -band + 0.75, d) : 1.0;
#endif
#if MODE == 3
  // Text: params.x widens the glyph (outlines, shadows) in distance units, params.y softens.
  float dist = texture(uFont, vUv).r + vParams.x;
  float fw = max(fwidth(dist) * 0.75, vParams.y);
  a = smoothstep(0.5 - fw, 0.5 + fw, dist);
#endif
  fragColor = vec4(c.rgb * c.a * a, c.a * a);
}
)";

// Fast approximate anti-aliasing over the finished scene: blurs only along the edges it finds
// from the luminance of the four diagonal neighbours. Far cheaper than multisampling on a
// software renderer, which shades every sample.
// Built in three ways by PASS. 0: in one pass. Where the target has a depth buffer, in two, as
// a software renderer runs every line of a shader on every pixel but skips the pixels the depth
// test rejects: 1 copies each pixel and marks the edges in depth (0 an edge, 1 flat), then 2,
// drawn at depth 0.5 and kept where that is farther, smooths only the edges.
inline constexpr const char* kFxaaFragment = R"(
uniform sampler2D uImage;
uniform vec2 uTexel;
layout(location = 0) out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
  // The centre and its diagonal neighbours exactly on texels: no filtering needed. At a pixel's
  // centre vScreen / uTexel is that centre, half a pixel in from its corner.
  vec2 uv = vScreen + spares();
  ivec2 p = ivec2(uv / uTexel);
  ivec2 hi = textureSize(uImage, 0) - 1;
  vec3 m = texelFetch(uImage, p, 0).rgb;
  float lNW = luma(texelFetch(uImage, clamp(p + ivec2(-1, -1), ivec2(0), hi), 0).rgb);
  float lNE = luma(texelFetch(uImage, clamp(p + ivec2(1, -1), ivec2(0), hi), 0).rgb);
  float lSW = luma(texelFetch(uImage, clamp(p + ivec2(-1, 1), ivec2(0), hi), 0).rgb);
  float lSE = luma(texelFetch(uImage, clamp(p + ivec2(1, 1), ivec2(0), hi), 0).rgb);
  float lM = luma(m);
  float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
  float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
  // Flat areas keep their own pixel.
  bool plain = lMax - lMin < max(0.03, lMax * 0.1);
#if PASS == 1
  fragColor = vec4(m, 1.0);
  gl_FragDepth = plain ? 1.0 : 0.0;
#else
#if PASS == 0
  if (plain) {
    fragColor = vec4(m, 1.0);
    return;
  }
#endif
  vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
  float reduce = max((lNW + lNE + lSW + lSE) * 0.03125, 0.0078125);
  float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
  dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel;
  vec3 a = 0.5 * (texture(uImage, uv - dir * (1.0 / 6.0)).rgb + texture(uImage, uv + dir * (1.0 / 6.0)).rgb);
  vec3 b = a * 0.5 + 0.25 * (texture(uImage, uv - dir * 0.5).rgb + texture(uImage, uv + dir * 0.5).rgb);
  float lB = luma(b);
  fragColor = vec4((lB < lMin || lB > lMax) ? a : b, 1.0);
#endif
}
)";

}  // namespace tt::glsl
