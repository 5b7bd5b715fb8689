// fps_show.h: the frame-rate debug overlay, a small draggable window showing "60.0 FPS" in green
// (30 and above), red (between 10 and 30) or yellow (10 and below), measured every `frequency`
// seconds over the frames since the last measurement.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/math.h"
#include "platform/routine.h"

#include <string>

class FPS_Show : public plat::Component {
public:
    plat::RectI startRect{10, 10, 75, 50};  // from the top-left, as the overlay measures
    bool updateColor = true;
    bool allowDrag = true;
    float frequency = 0.5f;
    int nbDecimal = 1;
    float accum = 0.0f;
    int frames = 0;
    plat::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string sFPS;

    // One measurement: the rate over the frames counted since the last one, then a new count.
    void Measure();

    void onStart() override;
    void onUpdate() override;
    void onDebugGui() override;

    PLAT_FIELDS(FPS_Show, startRect, updateColor, allowDrag, frequency, nbDecimal, accum, frames, color, sFPS)

private:
    plat::Routine measuring();
};
