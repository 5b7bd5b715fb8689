// shape_mesh.h: simple solid shapes (box, cylinder, cone, sphere, capsule) described in data/ and
// written into meshes, rigid on one bone when the mesh is skinned.
//
// A shape is one JSON object: exactly one of
//   "box": [w, h, d]            full edge lengths, edges rounded
//   "cylinder": [r, h]          along its Y axis, centred
//   "cone": [r, h]              base at -h/2, apex at +h/2
//   "sphere": r | [rx, ry, rz]  an ellipsoid for three radii
//   "capsule": [r, h]           along Y, h the whole length caps included
//   "rod": r, "from": [..], "to": [..]   a cylinder between two points
//   "shell": [rx, ry, rz]       a curved plate: part of an ellipsoid about its X axis, with "thick"
//                               (metres) and "span" [along, around] (degrees from the middle and
//                               from the top) saying how much of it is kept, as barding wraps a body
// with optional "at" [x, y, z], "rot" [Euler degrees], "role" (which renderer it goes to) and "bone".
//
//   auto shapes = parseShapes(json["parts"], "parts of the chair");
//   ShapeWriter out(*mesh);
//   for (const Shape& s : *shapes) out.write(s, transform, boneIndex);
#pragma once

#include "platform/math.h"
#include "platform/mesh.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

namespace content {

struct Shape {
    enum class Kind { Box, Cylinder, Cone, Sphere, Capsule, Shell };
    Kind kind = Kind::Box;
    plat::Vec3 size{1.0f};  // box: edges; sphere: radii; others: (r, h, r)
    plat::Vec3 at{0.0f};
    plat::Vec3 euler{0.0f};
    std::string role;
    std::string bone;
    // Boxes from data have softly rounded edges (made things, armour); box bodies stay sharp.
    bool rounded = false;
    float thick = 0.02f;           // shell only
    plat::Vec2 span{60.0f, 100.0f};  // shell only
};

// None, with one log line naming `what`, when an entry is not a shape.
std::optional<std::vector<Shape>> parseShapes(const nlohmann::json& list, const std::string& what);

// Appends shapes to a mesh; with a bone index >= 0 every vertex is skinned fully to that bone.
class ShapeWriter {
public:
    explicit ShapeWriter(plat::Mesh& mesh) : mesh_(mesh) {}
    // `place` takes the shape's own frame (after its "at" and "rot") to the mesh frame; `inflate`
    // grows it about its centre (pick meshes are a little larger than what they cover).
    void write(const Shape& shape, const plat::Mat4& place, int bone = -1, float inflate = 1.0f);

private:
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const plat::Vec3& centre);
    template <class Put>
    void writeRoundedBox(const plat::Vec3& half, Put&& put, const plat::Vec3& centre);
    template <class Put>
    void writeShell(const Shape& shape, Put&& put, const plat::Vec3& middle);
    std::uint32_t vertex(const plat::Vec3& p, int bone);
    plat::Mesh& mesh_;
};

// A box between two points with the given half thickness, in the mesh frame (box bodies).
Shape boxBetween(const plat::Vec3& from, const plat::Vec3& to, float halfWidth, float halfDepth);

}  // namespace content
