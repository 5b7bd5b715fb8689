// material_loader.h: the materials of one content pack, looked up in its loaded bundle by name.
//
//   MaterialLoader armour{.packName = eArmorPack1, .materialName = {"armor_inner_00.mat", ...}};
//   armour.Init(bundle);                       // once the pack is loaded
//   plat::Asset<plat::Material> m = armour.GetMaterial(0);
//
// A loader whose materials are part of the program keeps packName -1 and its materialData as
// configured; Init never touches it.
#pragma once

#include "platform/content.h"
#include "platform/handle.h"
#include "platform/material.h"

#include <string>
#include <vector>

struct MaterialLoader {
    int packName = -1;
    std::vector<std::string> materialName;  // fragments of the bundle's (lower-case) asset names
    std::vector<plat::Asset<plat::Material>> materialData;

    // Fills every slot from the first asset whose name contains its fragment; nothing happens
    // without a bundle or once slot 0 is filled.
    void Init(plat::ContentBundle* bundle);
    // None for an empty slot or an index outside the pack.
    plat::Asset<plat::Material> GetMaterial(int index) const;
};
