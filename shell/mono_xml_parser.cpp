/*
 * Holds the non-template half of the table reader: finding the source, recording attributes while
 * it is parsed, and turning attribute text into member types. The template code calls loadSource,
 * then parseInto, which drives the Handler callbacks below, and finally convertText for each
 * recorded pair whose name matches a member. Errors travel as returned text until the template
 * code passes them to reportError. The convertText overloads return false instead, and then leave
 * the target member untouched.
 */
#include "shell/mono_xml_parser.h"

#include "platform/content.h"
#include "platform/files.h"
#include "platform/folders.h"

#include <cctype>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <charconv>
#include <limits>

namespace {

// Returns a view into the caller's characters, not a copy; blank text gives an empty view.
std::string_view trimmed(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

// Whole text as a number of type N: surrounding whitespace and a leading '+' allowed.
template <class N>
bool parseNumber(std::string_view text, N& out) {
    text = trimmed(text);
    // std::from_chars refuses a leading '+', so it is dropped here. "+5" becomes "5", while "+-5"
    // keeps its '+' and fails, as does a lone "+".
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    if (text.empty()) return false;
    N value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text: "12" passes, "12a" stops at 'a' and fails, and so
    // does a value out of range for N. `out` is written only after this check.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

// Integers narrower than int go through a checked int.
template <class N>
bool parseNarrow(std::string_view text, N& out) {
    int wide = 0;
    if (!parseNumber(text, wide)) return false;
    // Both limits fit in an int, so nothing wraps: for std::uint8_t, "300" parses as 300 and is
    // refused, not turned into 44.
    if (wide < std::numeric_limits<N>::min() || wide > std::numeric_limits<N>::max()) return false;
    out = static_cast<N>(wide);
    return true;
}

}  // namespace

void MonoXmlParser::Handler::onStartElement(std::string_view name, const plat::xml::Attributes& attributes) {
    if (!failure.empty() || capped) return;
    if (attributes.names.empty()) {
        failure = "element \"" + std::string(name) + "\" carries no attribute";
        return;
    }
    if (NameAttribute.size() == kMaxAttributes) {
        if (damage.empty()) damage = "more than " + std::to_string(kMaxAttributes) + " attributes; the rest is ignored";
        capped = true;
        return;
    }
    NameAttribute.push_back(attributes.names.front());
    ValueAttribute.push_back(attributes.values.front());
    std::string& value = ValueAttribute.back();
    if (value.size() > kMaxAttributeBytes) {
        if (damage.empty()) damage = "a value of " + std::to_string(value.size()) + " bytes; it is cut";
        // value[cut] is the first byte to go. A UTF-8 continuation byte there means a character
        // straddles the limit, so the cut moves back to its lead byte: a three-byte character
        // starting at 65535 makes the cut 65535 instead of 65536.
        std::size_t cut = kMaxAttributeBytes;
        while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xc0) == 0x80) --cut;  // keep whole characters
        value.resize(cut);
    }
}

void MonoXmlParser::Handler::onEndElement(std::string_view name) {
    if (failure.empty() && !capped && name == "Row") ++Counter;
}

MonoXmlParser::Source MonoXmlParser::loadSource(const std::string& fileName, bool filenameIsContents) {
    if (filenameIsContents) return {fileName, {}};
    if (auto resource = plat::content::load<plat::TextResource>(fileName)) return {resource->text, {}};
    const std::string path = plat::app::userDataFolder() + "/" + fileName + ".xml";
    auto bytes = plat::files::readAllBytes(path);
    if (!bytes) return {std::nullopt, "no table " + fileName + " (neither a resource nor " + fileName + ".xml in the data folder)"};
    if (bytes->size() > kMaxTableBytes) {
        return {std::nullopt, "table " + fileName + " is damaged: " + std::to_string(bytes->size()) + " bytes, beyond " +
                                  std::to_string(kMaxTableBytes)};
    }
    return {std::string(bytes->begin(), bytes->end()), {}};
}

std::string MonoXmlParser::parseInto(const std::string& text, Handler& handler) {
    const plat::xml::Result result = plat::xml::parse(text, handler);
    // A failure noted by the handler does not show in `result`, so it is looked at first and wins
    // over a parser error.
    if (!handler.failure.empty()) return handler.failure;
    if (!result.ok) return result.error + " at line " + std::to_string(result.line);
    return {};
}

bool MonoXmlParser::sameName(std::string_view a, std::string_view b, bool caseSensitive) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // std::tolower needs a value that fits unsigned char; a plain char may be negative for
        // bytes of non-ASCII text.
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (caseSensitive ? ca != cb : std::tolower(ca) != std::tolower(cb)) return false;
    }
    return true;
}

void MonoXmlParser::reportError(std::string_view text) {
    plat::log::error("XmlParserXml: Error encountered: " + std::string(text));
}

void MonoXmlParser::reportDamage(const std::string& fileName, bool filenameIsContents, std::string_view what) {
    const std::string name = filenameIsContents ? "(given text)" : fileName;
    plat::log::error("XmlParserXml: table " + name + " is damaged: " + std::string(what));
}

void MonoXmlParser::reportUnsupported(const char* mangledTypeName) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free; it returns null on
    // failure, and the mangled name is logged instead.
    const std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(mangledTypeName, nullptr, nullptr, &status), &std::free);
    const std::string name = readable ? readable.get() : mangledTypeName;
    plat::log::error("XmlParser: Field of type [" + name + "] not supported");
}

bool MonoXmlParser::convertText(std::string_view text, std::string& out) {
    // Kept as it is, surrounding whitespace included.
    out = std::string(text);
    return true;
}

bool MonoXmlParser::convertText(std::string_view text, std::int32_t& out) { return parseNumber(text, out); }

bool MonoXmlParser::convertText(std::string_view text, bool& out) {
    // "TRUE" and " false " convert; "1", "0" and empty text do not.
    const std::string_view word = trimmed(text);
    if (sameName(word, "true", false)) out = true;
    else if (sameName(word, "false", false)) out = false;
    else return false;
    return true;
}

// std::from_chars ignores the locale: the decimal separator is a point, so "1,5" is refused.
bool MonoXmlParser::convertText(std::string_view text, float& out) { return parseNumber(text, out); }
bool MonoXmlParser::convertText(std::string_view text, std::int16_t& out) { return parseNarrow(text, out); }
bool MonoXmlParser::convertText(std::string_view text, std::int64_t& out) { return parseNumber(text, out); }
bool MonoXmlParser::convertText(std::string_view text, std::uint16_t& out) { return parseNarrow(text, out); }
bool MonoXmlParser::convertText(std::string_view text, std::uint32_t& out) { return parseNumber(text, out); }
bool MonoXmlParser::convertText(std::string_view text, std::uint64_t& out) { return parseNumber(text, out); }
bool MonoXmlParser::convertText(std::string_view text, std::uint8_t& out) { return parseNarrow(text, out); }

bool MonoXmlParser::convertText(std::string_view text, char& out) {
    // No trimming here, so a single space is a valid value. The size counts bytes: a non-ASCII
    // UTF-8 character has at least two and is refused.
    if (text.size() != 1) return false;
    out = text.front();
    return true;
}

bool MonoXmlParser::convertText(std::string_view text, double& out) { return parseNumber(text, out); }
// Reads a number from -128 to 127, not a character: "7" gives 7.
bool MonoXmlParser::convertText(std::string_view text, std::int8_t& out) { return parseNarrow(text, out); }
