/*
 * Turns a popup type and a tab into a set of swatches, and a swatch click into the manager's
 * matching material change. OpenPopup prepares the tabs and forces OnClickTap to build the
 * swatches; SwatchCount and SwatchColor say what to build, and each swatch reports back to
 * ColorPick. The mark is taken from CurrentColor, which reads the selected object, so the popup
 * keeps no chosen colour of its own. These four methods branch on the same type and tab numbers
 * and have to be changed together.
 */
#include "pickers/gesto_color_pick_popup.h"

#include "editor/gesto_main_manager.h"
#include "platform/input.h"

PLAT_COMPONENT(GestoColorPickPopup, "GestoColorPickPopup");

namespace {

constexpr int kTabType = 5;
// Index of the last of the ten entries in kFigureTabs; the figure tab numbers in the switches
// below are positions in that list.
constexpr int kCostumeTab = 9;
const std::vector<int> kFigureTabs = {235, 236, 237, 238, 145, 259, 260, 269, 301, 329};
const std::vector<int> kCompleteFigureTabs = {237, 238};
const plat::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

gestoMainManager* manager() { return gestoMainManager::instance.get(); }

enum PopupType { kFigure = 1, kProp = 2, kHorse = 3, kDragon = 4, kVehicle = 5, kCompleteFigure = 6, kFirstDino = 7, kLastDino = 12 };

int figureSwatches(int tab, const gestoModelController* figure) {
    switch (tab) {
    case 0: return 12;
    case 1: case 2: case 3: case 4: return 16;
    case 5: case 6: case 7: return 15;
    case 8: return 2;
    // Without a figure the count is 8, the same as for a costume version other than 3.
    case kCostumeTab: return figure && figure->costumeMaterialVersion == 3 ? 4 : 8;
    default: return 16;
    }
}

// White stands in for an index the table does not hold: with a table of one colour, swatch 0 shows
// it and swatch 1 is white.
plat::Color tableEntry(const std::vector<plat::Color>& table, int index) {
    return index >= 0 && index < static_cast<int>(table.size()) ? table[static_cast<std::size_t>(index)] : kWhite;
}

plat::Color mainColour(const plat::Asset<plat::Material>& material) { return material ? material->color("_Color") : kWhite; }

}  // namespace

void GestoColorPickPopup::OpenPopup(int type, int, int tapIndex) {
    bFirstTick = true;
    ShowPicker(false);
    // For the two figure types the tabs are set up only when opening on tab 0; opening on a later
    // tab keeps them as they were.
    if (tapIndex == 0 && type == kFigure) InitTabs(kFigureTabs, true);
    if (tapIndex == 0 && type == kCompleteFigure) InitTabs(kCompleteFigureTabs, false);
    popupType = type;
    // OnClickTap returns early for the tab already open, so without this reset a reopened popup
    // would keep the swatches of the previous type or object.
    selectedTapIndex = -1;
    OnClickTap(tapIndex);
    if (plat::ui::Grid* grid = pickerGrid.get()) grid->layOut();
}

void GestoColorPickPopup::InitTabs(const std::vector<int>& captions, bool lastOnlyForCostume) {
    const gestoMainManager* m = manager();
    const gestoModelController* figure = m ? m->curSelectedModel.get() : nullptr;
    for (std::size_t i = 0; i < captions.size() && i < tapList.size(); ++i) {
        GestoTapElementController* tab = tapList[i].get();
        if (!tab) continue;
        tab->node().setActive(true);
        tab->Init(plat::refOf(node()), m ? m->GetXmlString(captions[i]) : std::string(), static_cast<int>(i), false, kTabType);
    }
    // The loop has just shown the tabs, so the costume tab is hidden again here unless the figure
    // is a costume model. With ten captions it is tapList[9]; a shorter list has no such tab and
    // is left alone.
    if (lastOnlyForCostume && tapList.size() >= captions.size()) {
        if (GestoTapElementController* costume = tapList[captions.size() - 1].get()) {
            costume->node().setActive(figure && figure->isCostumeModel);
        }
    }
    if (plat::ui::Grid* grid = TapGrid.get()) grid->layOut();
}

void GestoColorPickPopup::OnClickTap(int index) {
    for (const plat::Ref<GestoTapElementController>& t : tapList) {
        if (GestoTapElementController* tab = t.get()) tab->SetSelect(tab->myIndex == index);
    }
    // The highlights above are refreshed even when the swatches can stay.
    if (index == selectedTapIndex) return;
    selectedTapIndex = index;
    DestroyWidgets(colorPicks);
    plat::ui::Grid* grid = pickerGrid.get();
    if (!grid) return;
    const int count = SwatchCount(popupType, index);
    for (int i = 0; i < count; ++i) {
        GestoColorPick* pick = MakeWidget<GestoColorPick>(kSwatchTemplate, plat::refOf(grid->node()));
        if (!pick) break;
        pick->popupType = popupType;
        pick->id = i;
        const plat::Color c = SwatchColor(popupType, index, i);
        pick->ChangeColor(c.r, c.g, c.b, c.a);
        // The callback is wrapped, not dropped: the copy in previous still runs first. The popup
        // is held as a Ref and looked up on each click, so a click does nothing more once the
        // popup is gone.
        pick->onClickDelegate = [previous = pick->onClickDelegate, self = plat::refOf(*this)](int type, int id) {
            previous(type, id);
            if (GestoColorPickPopup* popup = self.get()) popup->ColorPick(type, id);
        };
        colorPicks.push_back(plat::refOf(*pick));
    }
    grid->layOut();
    MarkSwatch(CurrentColor(popupType, index));
}

void GestoColorPickPopup::ColorPick(int type, int id) {
    gestoMainManager* m = manager();
    if (type < kFigure || type > kLastDino || !m) return;
    if (type == kFigure) {
        switch (selectedTapIndex) {
        case 0: m->OnClickModelMenu_ChangeColor(id); break;
        case 1: m->ChangeHairMaterial(id); break;
        // Tabs 2 and 3 are hand props 0 and 1, so tab 3 here and tab 1 of a complete figure reach
        // the same command with the same first argument.
        case 2: m->ChangeHandPropMaterial(0, id); break;
        case 3: m->ChangeHandPropMaterial(1, id); break;
        case 4: m->ChangeGlassesMaterial(id); break;
        case 5: m->ChangeEyeMaterial(0, id); break;
        case 6: m->ChangeEyeMaterial(1, id); break;
        case 7: m->ChangeHairAcceMaterial(id); break;
        case 8: m->ChangeShoeMaterial(id); break;
        default: m->ChangeCostumeMaterial(id); break;
        }
    } else if (type == kProp) {
        m->ChangeGlobalPropMaterial(id);
    } else if (type == kHorse) {
        m->ChangeHorseMaterial(id);
    } else if (type == kDragon) {
        m->ChangeDragonMaterial(id);
    } else if (type == kVehicle) {
        m->ChangeVehicleMaterial(id);
    } else if (type == kCompleteFigure) {
        if (selectedTapIndex == 0 || selectedTapIndex == 1) m->ChangeHandPropMaterial(selectedTapIndex, id);
    } else {
        m->ChangeDinoMaterial(id);
    }
    // A refused colour leaves the mark on the colour the object kept.
    MarkSwatch(CurrentColor(type, selectedTapIndex));
}

void GestoColorPickPopup::ClosePopup() { HidePicker(false); }

void GestoColorPickPopup::onUpdate() {
    // The frame of the opening only clears the flag, so the C that opened it does not close it.
    if (bFirstTick) {
        bFirstTick = false;
        return;
    }
    if (isTopmost() && plat::input::keyPressed(plat::input::Key::C)) {
        plat::input::consume(plat::input::Key::C);
        ClosePopup();
        return;
    }
    // Reached only when C did not close the popup, and not on the first tick.
    GestoPickerBase::onUpdate();
}

int GestoColorPickPopup::SwatchCount(int type, int tab) const {
    const gestoMainManager* m = manager();
    switch (type) {
    case kFigure: return figureSwatches(tab, m ? m->curSelectedModel.get() : nullptr);
    case kProp: {
        const gestoPropController* prop = m ? m->curSelectedProp.get() : nullptr;
        // Only a version 2 prop brings its own number of materials, so it gets as many swatches as
        // its table has entries; other props, or none, get 16.
        return prop && prop->PropVersion == 2 ? static_cast<int>(prop->myMaterialTable.size()) : 16;
    }
    case kHorse: return 3;
    case kDragon: return 4;
    case kVehicle: return 8;
    case 9: return 3;
    case 7: case 8: case 10: case 11: case 12: return 4;
    default: return 16;
    }
}

plat::Color GestoColorPickPopup::SwatchColor(int type, int tab, int index) const {
    const gestoMainManager* m = manager();
    if (!m) return kWhite;
    if (type == kHorse) return tableEntry(m->tableHorseColor, index);
    if (type == kDragon) return tableEntry(m->tableDragonColor, index);
    if (type == kVehicle) return tableEntry(m->tableVehicleColor, index);
    if (type == kFigure) {
        if (tab == 0) return mainColour(m->GetModelMaterial(index));
        if (tab == 5 || tab == 6) return tableEntry(eyeColors, index);
        if (tab == 8) return tableEntry(shoeColors, index);
        if (tab == kCostumeTab) return tableEntry(costumeColors, index);
    }
    // Hair, glasses and hand-prop swatches, among others, end up here and take their colour from
    // the prop materials.
    return mainColour(m->GetPropMaterial(index));
}

int GestoColorPickPopup::CurrentColor(int type, int tab) const {
    const gestoMainManager* m = manager();
    if (!m) return -1;
    if (type == kFigure || type == kCompleteFigure) {
        const gestoModelController* f = m->curSelectedModel.get();
        if (!f) return -1;
        if (type == kCompleteFigure) return tab == 0 || tab == 1 ? f->curMaterialHandProp(tab) : -1;
        switch (tab) {
        case 0: return f->materialIndex;
        case 1: return f->materialIndex_Hair;
        case 2: return f->curMaterialHandProp(0);
        case 3: return f->curMaterialHandProp(1);
        case 4: return f->materialIndex_Glasses;
        case 5: return f->GetEyeMaterial(0);
        case 6: return f->GetEyeMaterial(1);
        case 7: return f->EquipHairAcceMaterial;
        case 8: return f->myShoeMaterialIndex;
        default: return f->costumeMaterialIndex;
        }
    }
    if (type == kProp) return m->curSelectedProp ? m->curSelectedProp->materialIndex : -1;
    if (type == kHorse) return m->curSelectedHorse ? m->curSelectedHorse->GetMaterialIndex() : -1;
    if (type == kDragon) return m->curSelectedDragon ? m->curSelectedDragon->GetMaterialIndex() : -1;
    if (type == kVehicle) return m->curSelectedVehicle ? m->curSelectedVehicle->GetMaterialIndex() : -1;
    if (type >= kFirstDino && type <= kLastDino) return m->curSelectedDino ? m->curSelectedDino->GetMaterialIndex() : -1;
    return -1;
}

// Updates every swatch, so the old mark goes as the new one appears. Ids start at 0, so the -1
// from CurrentColor leaves none marked.
void GestoColorPickPopup::MarkSwatch(int id) {
    for (const plat::Ref<GestoColorPick>& p : colorPicks) {
        const GestoColorPick* pick = p.get();
        if (pick && pick->seletedObj) pick->seletedObj->setActive(pick->id == id);
    }
}
