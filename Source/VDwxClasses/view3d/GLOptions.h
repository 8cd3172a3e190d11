// Option flags of the 3D colour view; their values travel in message 4443 and
// are the menu's check marks.
#pragma once

#include <cstdint>

constexpr uint32_t kGLShowAxes = 0x1;
constexpr uint32_t kGLShowGrid = 0x2;
constexpr uint32_t kGLShowLabels = 0x4;
constexpr uint32_t kGLColourScaling = 0x8; // the Lab family's lightness axis at full length
constexpr uint32_t kGLDisplayPoints = 0x10;
constexpr uint32_t kGLDisplayCubes = 0x20;
constexpr uint32_t kGLDisplaySpheres = 0x40;
constexpr uint32_t kGLDisplayModeMask = 0x70;
constexpr uint32_t kGLScriptLast = 0x200; // the scene script is drawn after axes and points
constexpr uint32_t kGLUseColour = 0x800;  // points in their own colour, else black
constexpr uint32_t kGLLighting = 0x1000;
constexpr uint32_t kGLPickColours = 0x4000; // points in index colours, during a colour pick only
constexpr uint32_t kGLFillPolygons = 0x8000;
constexpr uint32_t kGLScissorPick = 0x10000; // tracking by colour pick, else by ray
// Fill, lighting, colour, spheres, labels, grid and axes.
constexpr uint32_t kGLStartOptions = 0x9847;
