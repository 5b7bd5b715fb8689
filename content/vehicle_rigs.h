// vehicle_rigs.h: the bicycle and car templates, built from data/rigs/vehicles.json.
//
// A base lists the joints of one kind of vehicle with their shapes; a type scales a base and
// takes the paint table. The template: the vehicle rig on the root, "Root" (RootHip) with the
// joints below it, both joint lists filled, joint-info components on linked joints, one skinned
// renderer per material role ("Body" takes the paint) and a highlight part per turning joint.
//
//   auto bike = content::buildVehicle(0);
//   auto car = content::buildVehicle(8);
#pragma once

#include "content/shape_mesh.h"
#include "platform/handle.h"
#include "platform/scene.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

struct VehicleJoint {
    std::string name;
    std::string parent;
    plat::Vec3 at{0.0f};
    bool turns = true;
    bool slides = false;
    std::string info;
    std::string pickAs;
    std::vector<Shape> shapes;
};

struct VehicleBase {
    int breakAxis = 1;
    bool fourWheels = false;
    std::vector<VehicleJoint> joints;
};

struct VehicleType {
    int type = 0;
    std::string name;
    std::string base;
    plat::Vec3 scale{1.0f};
    // What sets the type apart from its base, by joint: shapes in place of the base's, and shapes
    // added to them (both in the base's frame, before the scale).
    std::map<std::string, std::vector<Shape>> shapes;
    std::map<std::string, std::vector<Shape>> extras;
};

struct VehicleFile {
    std::map<std::string, plat::Color> roles;
    std::vector<plat::Color> paints;
    std::map<std::string, VehicleBase> bases;
    std::vector<VehicleType> types;

    const VehicleType* find(int type) const;
};

// None, with one log line, for a malformed file (a joint whose parent comes later included).
std::optional<VehicleFile> parseVehicleFile(std::string_view jsonText);

plat::Asset<plat::Template> buildVehicle(int type);
plat::Asset<plat::Template> buildVehicle(const VehicleFile& file, const VehicleType& type);

// The vehicle types of the shipped file, in order.
std::vector<int> vehicleTypes();

}  // namespace content
