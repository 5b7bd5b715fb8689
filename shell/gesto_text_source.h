// gesto_text_source.h: where the shell's labels get their texts and fonts.
//
// The main manager implements this (GetXmlString: the text with that id in the current language;
// GetFont: the font that serves a language) and registers itself when it is created:
//   gestoTextSource::setInstance(plat::Ref<plat::Component>(this));
// The registration is a handle, so it reads as none once the manager is destroyed. While none is
// registered every text is "" (as with an unreadable table) and fonts are left as they are.
#pragma once

#include "platform/font.h"
#include "platform/frame.h"
#include "platform/handle.h"

#include <string>

class gestoTextSource {
public:
    virtual ~gestoTextSource() = default;
    virtual std::string GetXmlString(int index) const = 0;
    virtual plat::Asset<plat::Font> GetFont(int language) const = 0;

    // `source` must implement gestoTextSource; anything else is refused with one log line.
    static void setInstance(plat::Ref<plat::Component> source);
    // The registered source, or nullptr.
    static gestoTextSource* instance();
    // The registered source's text, or "" without one.
    static std::string text(int index);
};
