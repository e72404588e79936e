/*
 * Holds the GLSL text of the drawer's passes as constant strings, in vertex and fragment stages
 * that are linked into programs. Values flow from the numbered attributes through the `out`
 * variables of a vertex stage to `in` variables of the same name and type in its fragment stage.
 * The mesh sources and the sky's fragment source have no #version line: whoever builds them puts
 * it in front, followed by the switches. The remaining sources are complete and start with
 * #version directly after the opening bracket. C++ code sets uniforms by name, so renaming one
 * here without its setter leaves it silently unset.
 */
#include "platform/window/shader_sources.h"

namespace engine::shaders {

// The mesh programs are built per combination of the features a draw uses (see
// mesh_programs.h), with these switches defined in front of the sources: a software renderer
// runs both sides of every branch, so a feature a draw does not use must not be in its code.
//   SHADOW_MODE 0 none, 1 hard, 2 soft     DETAIL 0 none, 1 asphalt grain, 2 ground patches
//   FINE_DETAIL 0: of the detail only its coarse pattern, the fine one at its mean
//   SURFACE 1: uv carries gloss and glow (models) instead of texture coordinates
//   TEXTURED 1: the material has a texture   UNLIT 1: colour only
//   FOG_MODE 0 off, 1 linear, 2 exponential, 3 exponential squared
//   DEPTH_SPLIT 1: the draw keeps only one side of a plane across the view (see uSplit)
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProjection;
uniform mat3 uNormalMatrix;
uniform mat4 uShadowMatrix;
uniform vec4 uTextureTransform;  // offset xy, scale zw
uniform vec3 uFogParams;         // density, start, end
#if DEPTH_SPLIT
// A large mesh reaching past the shadowed area is drawn twice, with and without the shadow
// lookup, each part clipped to its side of a plane at a depth ahead of the camera: x keeps
// the nearer side (+1) or the farther (-1), y is the plane's depth.
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform vec2 uSplit;
#endif
out vec3 vNormal;
out vec2 vUv;
out vec2 vSurface;
out vec4 vColor;
out vec3 vShadowPosition;
out vec3 vWorld;
out float vFog;                  // the share of the surface's own colour left by the fog
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vec4 view = uView * world;
  gl_Position = uProjection * view;
  vNormal = uNormalMatrix * aNormal;
#if SURFACE
  vUv = vec2(0.5);
  vSurface = aUv;
#else
  vUv = aUv * uTextureTransform.zw + uTextureTransform.xy;
  vSurface = vec2(0.0);
#endif
  vColor = aColor;
#if SHADOW_MODE
  // The sun's projection is orthographic: no division by w.
  vShadowPosition = (uShadowMatrix * world).xyz * 0.5 + 0.5;
#else
  vShadowPosition = vec3(0.0);
#endif
  vWorld = world.xyz;
#if DEPTH_SPLIT
  gl_ClipDistance[0] = uSplit.x * (uSplit.y - dot(uCameraForward, world.xyz - uCameraPosition));
#endif
  // Fog per vertex: it changes slowly over a surface, and an exponential per pixel is dear on
  // a software renderer.
  float d = length(view.xyz);
#if FOG_MODE == 1
  vFog = clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 0.001), 0.0, 1.0);
#elif FOG_MODE == 2
  vFog = exp(-uFogParams.x * d);
#elif FOG_MODE == 3
  vFog = exp(-(uFogParams.x * d) * (uFogParams.x * d));
#else
  vFog = 1.0;
#endif
}
)";

// Lighting is done in linear light and written back gamma-encoded: colours, textures and
// vertex colours are authored as seen on screen (sRGB), so they are decoded first. The
// light, sky and fog colours arrive decoded already (once per draw, not per pixel).
const char* const kMeshFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec2 vSurface;
in vec4 vColor;
in vec3 vShadowPosition;
in vec3 vWorld;
in float vFog;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform vec3 uToLight;
uniform vec3 uCameraPosition;
uniform vec4 uSunColor;         // the sun's light on a face turned to it
uniform vec4 uSkyUp;            // the sky's light from above and from the ground
uniform vec4 uSkyDown;
uniform vec4 uFogColor;
out vec4 fragColor;

// A gamma of 2 (square in, square root out): within a few levels of the sRGB curve, and far
// cheaper per pixel than pow on a software renderer.
vec3 Linear(vec3 c) { return c * c; }

#if SHADOW_MODE
float Lit() {
  vec3 p = vShadowPosition;
  // Beside the map the border (the far depth) compares as sunlit, and so does a depth in front
  // of its near plane (clamped to it); only past its far plane is the result lifted.
  float beyond = step(1.0, p.z);
  // About 12 cm of the map's 1200 m of depth: the shadow pass's slope-scaled offset keeps
  // slanted faces clear of their own shadow, so this need only cover a flat face's rounding.
  // (Much more and low casters, a bike's wheels or a kerb, lose their shadow on the road.)
  float bias = 0.0001;
#if SHADOW_MODE == 1
  float lit = texture(uShadowMap, vec3(p.xy, p.z - bias));
#else
  float lit = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x)
      lit += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel * 1.5, p.z - bias));
  lit /= 9.0;
#endif
  return max(lit, beyond);
}
#endif

#if DETAIL
uniform sampler2D uNoise;       // fractal noise, tiling every 32 units of p
float Noise(vec2 p) { return texture(uNoise, p * (1.0 / 32.0)).r; }
#if FINE_DETAIL
float FineNoise(vec2 p) { return Noise(p); }
#else
float FineNoise(vec2 p) { return 0.5; }  // the noise's mean, as it looks from afar
#endif

// Surface detail from the world position: no texture to load, no tiling seams.
vec3 Detail(vec3 albedo) {
#if DETAIL == 1
  float fine = FineNoise(vWorld.xz * 9.0);
  float worn = Noise(vWorld.xz * 0.35);
  return albedo * (0.86 + 0.22 * fine) * (0.92 + 0.12 * worn);
#else
  float patches = Noise(vWorld.xz * 0.08);
  float blades = FineNoise(vWorld.xz * 2.7);
  vec3 tint = mix(vec3(1.08, 0.96, 0.82), vec3(0.88, 1.05, 0.95), patches);
  return albedo * tint * (0.8 + 0.35 * patches) * (0.9 + 0.16 * blades);
#endif
}
#endif

void main() {
#if TEXTURED
  vec4 base = texture(uTexture, vUv) * uColor * vColor;
#else
  vec4 base = uColor * vColor;
#endif
  vec3 albedo = Linear(base.rgb);
#if UNLIT
  vec3 rgb = albedo;
#else
#if DETAIL
  albedo = Detail(albedo);
#endif
  vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
  float diffuse = max(dot(n, uToLight), 0.0);
#if SHADOW_MODE
  // Faces turned from the sun are dark already; their shadow lookup changes nothing.
  float shadow = diffuse > 0.0 ? Lit() : 1.0;
#else
  float shadow = 1.0;
#endif
  // Light from the whole sky: the sky's colour from above, the ground's bounce from below.
  vec3 sky = mix(uSkyDown.rgb, uSkyUp.rgb, 0.5 + 0.5 * n.y);
  vec3 sun = uSunColor.rgb;
  vec3 rgb = albedo * (sky + sun * diffuse * shadow);
#if SURFACE
  float gloss = vSurface.x;
  vec3 toEye = normalize(uCameraPosition - vWorld);
  vec3 h = normalize(toEye + uToLight);
  float power = mix(12.0, 220.0, gloss * gloss);
  float spec = pow(max(dot(n, h), 0.0), power) * (power + 8.0) / 25.0;
  rgb += sun * spec * gloss * gloss * 0.35 * diffuse * shadow;
  // Smooth paint and chrome mirror the sky at grazing angles.
  float rim = 1.0 - max(dot(n, toEye), 0.0);
  float fresnel = rim * rim * rim * rim;
  rgb += uSkyUp.rgb * fresnel * gloss * 0.6;
#endif
#endif
#if SURFACE
  // Lamps and lenses glow in their own colour, whatever the light.
  rgb = mix(rgb, albedo * 1.6, step(0.5, vSurface.y));
#endif
#if FOG_MODE
  rgb = mix(uFogColor.rgb, rgb, vFog);
#endif
  fragColor = vec4(sqrt(max(rgb, vec3(0.0))), base.a);
}
)";

// Places casters with the matrix ShadowMap keeps as matrix(); the mesh program has to look shadows
// up with the same one, or they land elsewhere. The projection reaches 600 m to each side of the
// shadowed area's centre, so the centre is stored as depth 0.5 and a caster 120 m nearer the sun
// as 0.5 - 120 / 1200 = 0.4. Attribute 0 is the position here as in kMeshVertex, so one vertex
// array of a mesh can serve both passes.
const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightMatrix;
uniform mat4 uModel;
void main() { gl_Position = uLightMatrix * uModel * vec4(aPosition, 1.0); }
)";

// The body is empty because the shadow framebuffer has only a depth attachment, and the rasteriser
// writes depth by itself. Setting gl_FragDepth here would replace that value and lose the polygon
// offset which ShadowMap::Render relies on to keep surfaces from shading themselves. No texture is
// read and nothing is discarded, so a caster shades with its whole triangles, whatever its
// material's alpha.
const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// Draws without a vertex buffer: vertex numbers 0, 1 and 2 give the corners (-1, -1), (3, -1) and
// (-1, 3), whose long edge passes through (1, 1), so the whole viewport is inside. The matrix must
// undo the full view, camera position included, since that position is subtracted in world space.
// sign(far.w) keeps the ray pointing forwards when the unprojected w is negative. Depth comes out
// as exactly 1, the far plane, so against a buffer cleared to 1 the sky passes a less-or-equal
// test but not a strict less.
const char* const kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
out vec3 vRay;
void main() {
  // One triangle covering the viewport.
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  // The ray from the eye through the far plane, kept homogeneous (times the far point's w,
  // the same over the whole plane) so it interpolates across the screen; the pixel only
  // normalises it.
  vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
  vRay = (far.xyz - uCameraPosition * far.w) * sign(far.w);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Built once per look, so none pays for another's code: SKY_TEXTURE 1, the sky material's
// texture by view direction; 0, the gradient, with a layer of clouds where SKY_CLOUDS is 1.
const char* const kSkyFragment = R"(
in vec3 vRay;
uniform vec4 uZenith;
uniform vec4 uHorizon;
uniform vec4 uGround;
uniform vec3 uToLight;
uniform sampler2D uTexture;
uniform float uExposure;
uniform float uClouds;          // cover, 0 clear to 1 overcast
out vec4 fragColor;

#if SKY_CLOUDS
// Fractal noise tiling every 32 units of p (red), and the same a step towards the sun (green,
// for the clouds' shading): see noise_texture.h. The texture holds four octaves already,
// scaled as their sum of 0.5 + 0.25 + ...
uniform sampler2D uCloudNoise;
vec2 CloudAndShade(vec2 p) { return texture(uCloudNoise, p * (1.0 / 32.0)).rg * 0.9375; }
#endif

void main() {
  vec3 dir = normalize(vRay);
  vec3 rgb;
#if SKY_TEXTURE
  // Longitude around y, latitude from the horizon (the texture's v = 0.5).
  float u = atan(dir.x, dir.z) / 6.2831853 + 0.5;
  float v = asin(clamp(dir.y, -1.0, 1.0)) / 3.1415927 + 0.5;
  rgb = texture(uTexture, vec2(u, v)).rgb * uZenith.rgb;
#else
  if (dir.y >= 0.0) {
    rgb = mix(uHorizon.rgb, uZenith.rgb, sqrt(dir.y));
    // The sun's disc (its 600th power) and glow (10th), by squaring: pow per pixel costs a
    // logarithm and an exponential on a software renderer.
    float s = max(dot(dir, uToLight), 0.0);
    float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16, s64 = s32 * s32;
    float s128 = s64 * s64, s256 = s128 * s128, s512 = s256 * s256;
    float disc = s512 * s64 * s16 * s8;
    float clear = 1.0 - uClouds;
    rgb += vec3(1.0, 0.95, 0.8) * (disc * 2.0 * clear + s8 * s2 * 0.18);
#if SKY_CLOUDS
    // A layer of cloud over the sky, thinning into the haze at the horizon.
    vec2 p = dir.xz / (dir.y + 0.12) * 1.6;
    vec2 cloud = CloudAndShade(p);
    float c = cloud.x;
    float cover = smoothstep(0.62 - uClouds * 0.45, 0.9 - uClouds * 0.3, c) * smoothstep(0.0, 0.18, dir.y) *
                  smoothstep(0.0, 0.1, uClouds);
    float shade = cloud.y;  // the cover 0.35 units of p towards the sun
    vec3 lit = mix(vec3(1.0), uHorizon.rgb, 0.25) * (1.05 - 0.45 * uClouds);
    vec3 dark = mix(uZenith.rgb, vec3(0.55), 0.6) * (0.95 - 0.4 * uClouds);
    vec3 shaded = mix(lit, dark, clamp((shade - c) * 3.0 + 0.45 + uClouds * 0.3, 0.0, 1.0));
    rgb = mix(rgb, shaded, cover * (0.75 + 0.25 * uClouds));
#endif
  } else {
    rgb = mix(uHorizon.rgb, uGround.rgb, pow(-dir.y, 0.4));
  }
#endif
  fragColor = vec4(rgb * uExposure, 1.0);
}
)";

// The attribute numbers and sizes mirror the pointers set up in SpriteBatch::Init: three floats of
// position, two of uv and four of colour; change both together. There is no model matrix, so
// vertices must arrive already placed in the space uViewProjection starts from. That lets
// differently placed shapes share one draw call, while a change of the matrix itself makes
// SpriteBatch::Begin start a new run.
const char* const kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
  vUv = aUv;
  vColor = aColor;
}
)";

// The values of uMode are those of SpriteMode, cast to int in SpriteBatch::Flush, so the two lists
// must stay in step. Colour is not multiplied by alpha here, which suits blending by source alpha.
// A glyph's coverage scales alpha alone, so its edges fade without darkening. The disc expects uv
// from 0 to 1 across its quad: with vertex alpha 1, the result is 1.5 at the centre, 1 at a third
// of the radius, 0.75 at half and 0 from the rim out to the corners.
const char* const kSpriteFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uMode;  // 0 colour texture, 1 glyph coverage in red, 2 round soft particle
out vec4 fragColor;
void main() {
  if (uMode == 1) {
    fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r);
  } else if (uMode == 2) {
    float r = length(vUv * 2.0 - 1.0);
    fragColor = vec4(vColor.rgb, vColor.a * clamp(1.0 - r, 0.0, 1.0) * 1.5);
  } else {
    fragColor = texture(uTexture, vUv) * vColor;
  }
}
)";

// The bit operations turn vertex numbers 0, 1 and 2 into p = (0, 0), (2, 0) and (0, 2), hence
// positions (-1, -1), (3, -1) and (-1, 3). The parts where vUv exceeds 1 fall outside the viewport
// and are clipped, leaving 0 to 1 from the bottom-left corner to the top-right. Unlike the sky,
// this triangle lies at the middle of the depth range, so a pass meant to cover everything needs
// the depth test off.
const char* const kFullScreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

}  // namespace engine::shaders
