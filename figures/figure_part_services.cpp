/*
 * One set of hooks, created on first use, is shared by every caller of partServices.
 */
#include "figures/figure_part_services.h"

namespace figures {

FigurePartServices& partServices() {
    static FigurePartServices services;
    return services;
}

plat::Asset<plat::Material> propMaterial(int index) {
    const auto& hook = partServices().propMaterial;
    return hook ? hook(index) : nullptr;
}

}  // namespace figures
