// screenshot.h: captures of the next rendered frame into the user's pictures folder.
//
// capture() records the next frame drawn (this frame when called before the render phase), named
// by local date and time, into screenshotFolder(). onCaptureEnd is raised once per capture, in a later frame's event phase,
// with the outcome and the file's path. With Rgba, pixels where no geometry was drawn get alpha 0.
#pragma once

#include "platform/event.h"

#include <string>

namespace plat {

class Screenshots {
public:
    enum class ColorFormat { Rgb, Rgba };
    enum class FileFormat { Png };

    void setColorFormat(ColorFormat f) { color_ = f; }
    ColorFormat colorFormat() const { return color_; }
    void setFileFormat(FileFormat f) { file_ = f; }
    FileFormat fileFormat() const { return file_; }
    Event<bool, std::string>& onCaptureEnd() { return onCaptureEnd_; }
    void capture();

private:
    friend struct ScreenshotSystems;
    void armIfPending();
    void writeIfArmed();
    ColorFormat color_ = ColorFormat::Rgb;
    FileFormat file_ = FileFormat::Png;
    Event<bool, std::string> onCaptureEnd_;
    int pending_ = 0;  // captures asked for and not yet rendered
    int armed_ = 0;    // captures whose frame was rendered this frame
};

Screenshots& screenshots();

// The XDG pictures directory ($XDG_PICTURES_DIR, else the user-dirs file of the XDG configuration)
// with a "gesto" folder; the data folder's "Screenshots" folder when no pictures directory is set.
std::string screenshotFolder();

}  // namespace plat
