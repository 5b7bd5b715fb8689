// scroll_show.h: the position debug read-out: a label showing the local position of an object
// (the object list's scrolled grid) as "(x, y, z)" with one decimal.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/ui_label.h"

#include <string>

class SCROLL_Show : public plat::Component {
public:
    plat::Ref<plat::Node> nomarlModelT;
    plat::Ref<plat::ui::Label> log;

    static std::string Format(const plat::Vec3& position);

    void onUpdate() override;

    PLAT_FIELDS(SCROLL_Show, nomarlModelT, log)
};
