// mono_xml_parser.h: reads an XML text table into a list of row records.
//
//   std::vector<xmlSystemStrings> rows = MonoXmlParser::Read<xmlSystemStrings>("xmlData/StringAll", false, false);
//
// The source is the text resource at the path (shipped tables: <shipped data>/xmlData/StringAll.xml),
// else the file <user data folder>/<path>.xml. Rows do not come from the document's structure: the
// handler records the first attribute of every element, in document order, and counts the "Row"
// end tags; row k then takes the k-th run of n = attributes / rows recorded pairs and sets the
// record's members by name (PLAT_FIELDS). A table therefore needs an attribute on every element
// and the same run of attributes per row.
//
// A damaged table (attributes that do not divide evenly into rows, an attribute value beyond
// kMaxAttributeBytes, more than kMaxAttributes attributes) logs one line "XmlParserXml: table ...
// is damaged: ..." and still reads as above, with long values cut and attributes past the cap
// ignored. A source beyond kMaxTableBytes is not read at all.
//
// Nothing is thrown to the caller: any failure (no source, input not well formed, an element
// without attributes, a value that does not convert) stops the read, logs one line
// "XmlParserXml: Error encountered: ..." and returns the rows built so far. A failure while
// parsing therefore gives an empty list; one while building rows keeps the failing row with the
// members set before it. Nothing is cached: every call reads and parses again.
#pragma once

#include "platform/fields.h"
#include "platform/log.h"
#include "platform/xml.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

class MonoXmlParser {
public:
    // Far beyond any shipped table (the largest is 150 kB, 4000 attributes, 1.4 kB a value).
    static constexpr std::size_t kMaxTableBytes = std::size_t{16} << 20;
    static constexpr std::size_t kMaxAttributes = std::size_t{1} << 18;
    static constexpr std::size_t kMaxAttributeBytes = std::size_t{64} << 10;

    // Records what a table's rows are made of; see the header comment.
    class Handler : public plat::xml::Handler {
    public:
        // Number of end tags named exactly "Row" (case-sensitive).
        int Count() const { return Counter; }

        void onStartParsing() override {}
        void onEndParsing() override {}
        void onStartElement(std::string_view name, const plat::xml::Attributes& attributes) override;
        void onEndElement(std::string_view name) override;
        void onProcessingInstruction(std::string_view name, std::string_view text) override {}
        void onChars(std::string_view text) override {}
        void onIgnorableWhitespace(std::string_view text) override {}

        int Counter = 0;
        // Name and value of the first attribute of every element, in document order.
        std::vector<std::string> NameAttribute;
        std::vector<std::string> ValueAttribute;
        // Set by the first element without attributes; later events are ignored.
        std::string failure;
        // What made the table damaged first, if anything; the read goes on.
        std::string damage;
        // Set when kMaxAttributes were recorded; later elements and row ends are ignored.
        bool capped = false;
    };

    // `showDebugLogging` is accepted for the callers' sake and not consulted.
    template <plat::fields::Declared T>
    static std::vector<T> Read(const std::string& fileName, bool caseSensitive, bool showDebugLogging) {
        return ReadInternal<T>(fileName, caseSensitive, showDebugLogging, false);
    }

    // With `filenameIsContents` the text of `fileName` itself is parsed.
    template <plat::fields::Declared T>
    static std::vector<T> ReadInternal(const std::string& fileName, bool caseSensitive, bool showDebugLogging,
                                       bool filenameIsContents);

private:
    struct Source {
        std::optional<std::string> text;
        std::string error;
    };

    static Source loadSource(const std::string& fileName, bool filenameIsContents);
    // Parses into `handler`; the error text, or "" on success.
    static std::string parseInto(const std::string& text, Handler& handler);
    static bool sameName(std::string_view a, std::string_view b, bool caseSensitive);
    static void reportError(std::string_view text);
    static void reportDamage(const std::string& fileName, bool filenameIsContents, std::string_view what);
    static void reportUnsupported(const char* mangledTypeName);

    // Conversions of a table text to a member's type; false when the text does not convert.
    static bool convertText(std::string_view text, std::string& out);
    static bool convertText(std::string_view text, std::int32_t& out);
    static bool convertText(std::string_view text, bool& out);
    static bool convertText(std::string_view text, float& out);
    static bool convertText(std::string_view text, std::int16_t& out);
    static bool convertText(std::string_view text, std::int64_t& out);
    static bool convertText(std::string_view text, std::uint16_t& out);
    static bool convertText(std::string_view text, std::uint32_t& out);
    static bool convertText(std::string_view text, std::uint64_t& out);
    static bool convertText(std::string_view text, std::uint8_t& out);
    static bool convertText(std::string_view text, char& out);
    static bool convertText(std::string_view text, double& out);
    static bool convertText(std::string_view text, std::int8_t& out);

    // Sets the first member named `name` from `text`; "" when set or not found, else the error.
    template <class T>
    static std::string setMember(T& record, std::string_view name, const std::string& text, bool caseSensitive);
};

template <class T>
std::string MonoXmlParser::setMember(T& record, std::string_view name, const std::string& text, bool caseSensitive) {
    bool found = false;
    std::string error;
    plat::fields::forEach(record, [&](const std::string& member, auto& field) {
        if (found || !sameName(member, name, caseSensitive)) return;
        found = true;
        using Field = std::remove_cvref_t<decltype(field)>;
        if constexpr (requires(Field f) { convertText(text, f); }) {
            if (!convertText(text, field))
                error = "\"" + text + "\" does not convert to the type of member " + member + " of " +
                        T::platTypeName();
        } else {
            reportUnsupported(typeid(Field).name());
        }
    });
    return error;
}

template <plat::fields::Declared T>
std::vector<T> MonoXmlParser::ReadInternal(const std::string& fileName, bool caseSensitive, bool showDebugLogging,
                                           bool filenameIsContents) {
    std::vector<T> rows;
    Source source = loadSource(fileName, filenameIsContents);
    if (!source.text) {
        reportError(source.error);
        return rows;
    }
    Handler handler;
    if (std::string error = parseInto(*source.text, handler); !error.empty()) {
        reportError(error);
        return rows;
    }
    const std::size_t count = static_cast<std::size_t>(handler.Count());
    if (count != 0 && handler.damage.empty() && handler.NameAttribute.size() % count != 0) {
        handler.damage = std::to_string(handler.NameAttribute.size()) + " attributes do not divide into " +
                         std::to_string(count) + " rows";
    }
    if (!handler.damage.empty()) reportDamage(fileName, filenameIsContents, handler.damage);
    if (count == 0) return rows;
    const std::size_t n = handler.NameAttribute.size() / count;
    for (std::size_t k = 0; k < count; ++k) {
        T& record = rows.emplace_back();
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t p = k * n + i;
            std::string error = setMember(record, handler.NameAttribute[p], handler.ValueAttribute[p], caseSensitive);
            if (!error.empty()) {
                reportError(error);
                return rows;
            }
        }
    }
    return rows;
}
