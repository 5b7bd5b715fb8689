// xml.h: a synchronous, event-based XML parser (expat underneath).
//
//   struct Texts : xml::Handler {
//       std::string text;
//       void onChars(std::string_view piece) override { text += piece; }  // may come in pieces
//   };
//   Texts t;
//   xml::Result r = xml::parse(source, t);
//   if (!r.ok) log::error("Strings", r.error);
//
// A document type declaration or any entity declaration is refused: nothing is fetched or expanded
// beyond the five predefined entities and numeric character references.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plat::xml {

// Attributes of one start tag, in document order; names[i] goes with values[i].
struct Attributes {
    std::vector<std::string> names;
    std::vector<std::string> values;
};

struct Result {
    bool ok = false;
    std::string error;  // empty when ok
    int line = 0;       // line of the error, 1-based; 0 when ok
};

// Every event has an empty default, so a handler overrides only what it needs.
class Handler {
public:
    virtual ~Handler() = default;
    virtual void onStartParsing() {}
    // Raised once the whole document was read and found well formed.
    virtual void onEndParsing() {}
    virtual void onStartElement(std::string_view name, const Attributes& attributes) {}
    // Also raised right after the start of every empty-element tag.
    virtual void onEndElement(std::string_view name) {}
    virtual void onProcessingInstruction(std::string_view name, std::string_view text) {}
    // Character data, CDATA included; one text node may arrive in several pieces.
    virtual void onChars(std::string_view text) {}
    // Never raised: without a DTD no whitespace is ignorable.
    virtual void onIgnorableWhitespace(std::string_view text) {}
};

Result parse(std::string_view text, Handler& handler);

}  // namespace plat::xml
