// material_copy.h: copying named properties from a colour-table material into a renderer slot.
#pragma once

#include "platform/material.h"

#include <initializer_list>
#include <string>

namespace figures {

enum class PropertyKind { Color, Number, Texture };

struct NamedProperty {
    const char* name;
    PropertyKind kind;
};

inline void copyProperties(const plat::Material& from, plat::MaterialSlot to,
                           std::initializer_list<NamedProperty> properties) {
    for (const NamedProperty& p : properties) {
        switch (p.kind) {
            case PropertyKind::Color: to.set(p.name, from.color(p.name)); break;
            case PropertyKind::Number: to.set(p.name, from.number(p.name)); break;
            case PropertyKind::Texture: to.set(p.name, from.texture(p.name)); break;
        }
    }
}

// The shaded look of a rig's body colour: tint, ambient terms, texture and its grey flag, wrap,
// rim and specular light.
inline void copyBodyLook(const plat::Material& from, plat::MaterialSlot to) {
    copyProperties(from, to,
                   {{"_Color", PropertyKind::Color},
                    {"_DiffuseAmbOcclusion", PropertyKind::Number},
                    {"_DiffuseAmbLight", PropertyKind::Number},
                    {"_MainTex", PropertyKind::Texture},
                    {"_MainTexGray", PropertyKind::Number},
                    {"_LightWrap", PropertyKind::Color},
                    {"_RimColor", PropertyKind::Color},
                    {"_SpecColor", PropertyKind::Color},
                    {"_Shininess", PropertyKind::Number}});
}

}  // namespace figures
