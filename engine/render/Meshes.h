// Procedural meshes: every model of the game is built from these primitives. Each returns a shared
// mesh; the same call with the same arguments returns the same mesh object (cached by name), so
// renderers batch by mesh pointer. Every mesh is wound counter-clockwise about its outward normals
// and closed shapes are sealed, because the renderer leaves out faces turned away from the camera:
// an open, flat part whose back can be seen (a plane used as a petal) needs a two-sided material.
#pragma once
#include "engine/render/Render.h"

namespace eng::meshes {

/// Axis-aligned box centred on the origin.
MeshPtr Box(Vec3 size = Vec3(1));
/// Box with rounded edges of radius `radius` (clamped to half the smallest side).
MeshPtr RoundedBox(Vec3 size, float radius, int segments = 3);
/// UV sphere of radius 0.5 (scale the transform for other sizes).
MeshPtr Sphere(int rings = 12, int sectors = 18);
/// Cylinder along y, radius 0.5, height 1, centred on the origin; `capped` adds both ends.
MeshPtr Cylinder(int sectors = 18, bool capped = true);
/// Cone along y, base radius 0.5 at y = -0.5, apex at y = 0.5.
MeshPtr Cone(int sectors = 18);
/// Capsule along y, radius 0.5, total height `height` (>= 1), centred on the origin.
MeshPtr Capsule(float height = 2.0f, int rings = 8, int sectors = 16);
/// Part of a torus in the x-y plane: major radius `major`, tube radius `minor`, from 0 to
/// `arcDegrees` starting at +x, counter-clockwise (an arch uses 180).
MeshPtr TorusArc(float major, float minor, float arcDegrees, int segments = 24, int sides = 10);
/// A flat quad in the x-z plane, facing +y, size x by z, with uv repeated `uvRepeat` times.
MeshPtr Plane(Vec2 size, Vec2 uvRepeat = Vec2(1));

} // namespace eng::meshes
