// save_load_fixture.h: the editing scene with helpers that drive the save/load popup through its
// widgets, and stored slots written straight into the preference store.
#pragma once

#include "../editor/editor_fixture.h"
#include "platform/prefs.h"
#include "platform/ui_button.h"
#include "platform/ui_canvas.h"
#include "storage/project_slot.h"

#include <string>

class SaveLoadTest : public EditorTest {
protected:
    using EditorTest::EditorTest;

    static plat::Vec2 screenOf(const plat::ui::Widget& w) {
        const plat::ui::RectF r = w.rect();
        return w.canvas()->uiToScreen((r.min + r.max) * 0.5f);
    }
    // A click on the button of that node, where the pointer finds it on the screen.
    void clickButton(const plat::Node* node) {
        ASSERT_NE(node, nullptr);
        const plat::ui::Button* button = node->component<plat::ui::Button>();
        ASSERT_NE(button, nullptr) << node->name();
        ASSERT_TRUE(node->activeInTree()) << node->name() << " is not offered";
        const plat::Vec2 px = screenOf(*button);
        ASSERT_EQ(plat::ui::widgetAt(px), button) << node->name() << " is covered";
        harness.click(px);
    }
    void clickNamed(const std::string& name) {
        const std::optional<plat::Vec2> px = pixelOfWidget(name);
        ASSERT_TRUE(px) << name;
        harness.click(*px);
    }
    void clickSlot(const gestoMainManager& m, int slot) {
        clickButton(m.mySaveLoadPopup->myChildren.at(slot)->node().findChild("Frame"));
    }
    void clickPopupButton(const gestoMainManager& m, const char* name) {
        clickButton(m.mySaveLoadPopup->node().findChild(name));
    }
    static bool offered(const gestoMainManager& m, const char* name) {
        const plat::Node* n = m.mySaveLoadPopup->node().findChild(name);
        return n && n->activeInTree();
    }
    static bool popupShown(const gestoMainManager& m) { return m.mySaveLoadPopup->isShown(); }
    static bool confirmationShown(const gestoMainManager& m) { return m.popupManager->node().activeInTree(); }

    // A stored project slot of version 110 with a description and thumbnail bytes.
    static void storeSlot(int slot, const std::string& description, const plat::Bytes& thumbnail) {
        plat::SecurePrefs& store = plat::prefs();
        store.writeInt(storage::slotKey(slot, "SaveVersion"), storage::kProjectVersion);
        store.writeString(storage::slotKey(slot, "SaveSlotDescription"), description);
        store.writeBytes(storage::slotKey(slot, "SaveSlotThumbImage"), thumbnail);
        ASSERT_TRUE(store.commit());
    }
    static plat::Bytes picture(const plat::Color& colour, int side = 170) {
        plat::Image image(side, side, plat::PixelFormat::Rgb24);
        std::vector<plat::Color> pixels(static_cast<std::size_t>(side * side), colour);
        image.setPixels(pixels);
        return image.encodePng();
    }
};
