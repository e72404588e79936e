#include "platform/window/shader_sources.h"

namespace engine::shaders {

const char* const kMeshVertex = R"(#version 330 core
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
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadowPosition;
out float vViewDistance;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vec4 view = uView * world;
  gl_Position = uProjection * view;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uTextureTransform.zw + uTextureTransform.xy;
  vColor = aColor;
  vShadowPosition = uShadowMatrix * world;
  vViewDistance = length(view.xyz);
}
)";

const char* const kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadowPosition;
in float vViewDistance;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform int uShadowMode;        // 0 none, 1 hard, 2 soft
uniform float uShadowTexel;
uniform int uUnlit;
uniform vec3 uToLight;
uniform vec4 uSunColor;
uniform vec4 uAmbient;
uniform int uFogMode;           // 0 off, 1 linear, 2 exponential, 3 exponential squared
uniform vec4 uFogColor;
uniform vec3 uFogParams;        // density, start, end
out vec4 fragColor;

float Lit() {
  if (uShadowMode == 0) return 1.0;
  vec3 p = vShadowPosition.xyz / vShadowPosition.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = 0.0015;
  if (uShadowMode == 1) return texture(uShadowMap, vec3(p.xy, p.z - bias));
  float sum = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x)
      sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel, p.z - bias));
  return sum / 9.0;
}

void main() {
  vec4 base = texture(uTexture, vUv) * uColor * vColor;
  vec3 rgb = base.rgb;
  if (uUnlit == 0) {
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    float diffuse = max(dot(n, uToLight), 0.0);
    // A little light from the sky on faces turned away from the sun keeps shapes readable.
    float hemi = 0.5 + 0.5 * n.y;
    vec3 light = uAmbient.rgb * (0.6 + 0.6 * hemi) + uSunColor.rgb * diffuse * Lit();
    rgb = base.rgb * light;
  }
  if (uFogMode != 0) {
    float d = vViewDistance;
    float f = 1.0;
    if (uFogMode == 1) f = clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 0.001), 0.0, 1.0);
    else if (uFogMode == 2) f = exp(-uFogParams.x * d);
    else f = exp(-(uFogParams.x * d) * (uFogParams.x * d));
    rgb = mix(uFogColor.rgb, rgb, f);
  }
  fragColor = vec4(rgb, base.a);
}
)";

const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightMatrix;
uniform mat4 uModel;
void main() { gl_Position = uLightMatrix * uModel * vec4(aPosition, 1.0); }
)";

const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  // One triangle covering the viewport.
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec4 uZenith;
uniform vec4 uHorizon;
uniform vec4 uGround;
uniform vec3 uToLight;
uniform int uUseTexture;
uniform sampler2D uTexture;
uniform float uExposure;
out vec4 fragColor;
void main() {
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
  vec3 rgb;
  if (uUseTexture == 1) {
    // Longitude around y, latitude from the horizon (the texture's v = 0.5).
    float u = atan(dir.x, dir.z) / 6.2831853 + 0.5;
    float v = asin(clamp(dir.y, -1.0, 1.0)) / 3.1415927 + 0.5;
    rgb = texture(uTexture, vec2(u, v)).rgb * uZenith.rgb;
  } else if (dir.y >= 0.0) {
    rgb = mix(uHorizon.rgb, uZenith.rgb, pow(dir.y, 0.6));
    float sun = max(dot(dir, uToLight), 0.0);
    rgb += vec3(1.0, 0.95, 0.8) * (pow(sun, 600.0) * 2.0 + pow(sun, 12.0) * 0.15);
  } else {
    rgb = mix(uHorizon.rgb, uGround.rgb, pow(-dir.y, 0.4));
  }
  fragColor = vec4(rgb * uExposure, 1.0);
}
)";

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

}  // namespace engine::shaders
