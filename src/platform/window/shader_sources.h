#pragma once
// The drawer's GLSL programs (OpenGL 3.3 core).
namespace engine::shaders {

// Meshes: one directional sun, ambient light, optional shadow map, fog, texture and colour.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Depth only, from the sun, for the shadow map.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// The sky behind everything: a gradient, or the sky material's texture by view direction.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// One triangle over the whole screen, from the vertex number alone (three vertices, no
// buffer), handing the screen position in 0..1 to the fragment shader as vUv: the full-screen
// passes' vertex stage.
extern const char* const kFullScreenVertex;
// Textured, coloured triangles: interface shapes, glyphs, particles and 3D texts.
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;

}  // namespace engine::shaders
