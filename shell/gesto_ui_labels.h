// gesto_ui_labels.h: the registry that re-texts the fixed-string labels on a language change.
//
//   auto& labels = managerNode->attach<GestoUILabels>(uiRoot);   // registers once, at creation
//   labels.ChangeLanguage(language);                             // every registered label
//
// Registration walks rootUI's descendants once (inactive ones too, rootUI itself not). Labels
// made later, or outside rootUI, are not registered: their owners text them with SetText.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/scene.h"
#include "shell/gesto_fixed_string.h"

#include <vector>

class GestoUILabels : public plat::Component {
public:
    GestoUILabels() = default;
    explicit GestoUILabels(plat::Ref<plat::Node> root) : rootUI(root) {}

    plat::Ref<plat::Node> rootUI;
    // Registered labels in search order (pre-order below rootUI).
    std::vector<plat::Ref<GestoFixedString>> myAllLabels;

    void FindAllChild(plat::Node& parent);
    void ChangeLanguage(int language);

    void onCreate() override;

    PLAT_FIELDS(GestoUILabels, rootUI, myAllLabels)
};
