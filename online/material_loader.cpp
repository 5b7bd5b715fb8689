/*
 * Resolves name fragments to materials once, so a slot number is the fragment's position in
 * materialName and later lookups are plain index reads.
 */
#include "online/material_loader.h"

void MaterialLoader::Init(plat::ContentBundle* bundle) {
    // While slot 0 is still null, a further call rebuilds every slot.
    if (!bundle || (!materialData.empty() && materialData.front())) return;
    materialData.assign(materialName.size(), nullptr);
    const std::vector<std::string>& names = bundle->assetNames();
    for (std::size_t i = 0; i < materialName.size(); ++i) {
        for (const std::string& asset : names) {
            // The match is a case-sensitive substring test, so asset order decides between several
            // hits; a fragment without a hit leaves its slot null.
            if (asset.find(materialName[i]) == std::string::npos) continue;
            materialData[i] = bundle->load<plat::Material>(asset);
            break;
        }
    }
}

plat::Asset<plat::Material> MaterialLoader::GetMaterial(int index) const {
    if (index < 0 || index >= static_cast<int>(materialData.size())) return nullptr;
    return materialData[static_cast<std::size_t>(index)];
}
