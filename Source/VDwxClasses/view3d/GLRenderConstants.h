// What both renderers of the 3D view draw alike: the ground, the sizes a point size stands
// for, and the shade of a picked point's outline.
#pragma once

// The ground: 192 of 255 in every channel.
constexpr float kGLBackground = 192.0f / 255.0f;
// Points are point size x this many pixels wide.
constexpr float kGLPixelsPerSize = 10.0f;
// Cubes have half edges and spheres radii of point size x this; the picked point's outline is
// a little larger so that it shows round the point.
constexpr float kGLObjectPerSize = 0.01f;
constexpr float kGLHighlightPerSize = 0.011f;
// The outline is half opaque.
constexpr float kGLHighlightAlpha = 0.5f;

// The grey of the picked point's outline: black over a light colour (L* above 50), white over a
// dark one, and black for a colour the conversion refuses.
float GLHighlightShade(float r, float g, float b);
