/*
 * Feeds short documents to xml::parse and compares the events it reports with an expected list.
 * Trace turns the callbacks into lines of text and gathers character pieces until another event
 * closes them, so the tests do not depend on where the parser splits text. Documents that must
 * fail are judged by the result's ok, error and line.
 */
#include "platform/xml.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

// Records every event as one line; text pieces are joined until the next other event.
struct Trace : xml::Handler {
    std::vector<std::string> events;
    std::string text;
    // Counts the onChars calls, which the joined text no longer shows.
    int textPieces = 0;

    // Runs before an element, instruction or end event is added, so text stands ahead of the event
    // that closed it. Empty text adds no line.
    void flush() {
        if (!text.empty()) events.push_back("text:" + text);
        text.clear();
    }
    void onStartParsing() override { events.push_back("begin"); }
    void onEndParsing() override {
        flush();
        events.push_back("end");
    }
    void onStartElement(std::string_view name, const xml::Attributes& a) override {
        flush();
        std::string line = "<" + std::string(name);
        for (std::size_t i = 0; i < a.names.size(); ++i) line += " " + a.names[i] + "=" + a.values[i];
        events.push_back(line);
    }
    void onEndElement(std::string_view name) override {
        flush();
        events.push_back("/" + std::string(name));
    }
    void onProcessingInstruction(std::string_view name, std::string_view data) override {
        flush();
        events.push_back("?" + std::string(name) + ":" + std::string(data));
    }
    void onChars(std::string_view piece) override {
        text += piece;
        ++textPieces;
    }
    // Gets a line of its own, so a call would break the expected list, where white space between
    // elements counts as text.
    void onIgnorableWhitespace(std::string_view) override { events.push_back("ignorable"); }
};

TEST(Xml, EventsForElementsAttributesEntitiesAndInstructions) {
    Trace t;
    xml::Result r = xml::parse(
        "<?xml version=\"1.0\"?><texts lang=\"ko\" b=\"&lt;&amp;&#x41;\"><?tool run?><e/>\n  <t id='1'>a &gt; "
        "<![CDATA[<x>]]>&quot;&apos;&#65;</t></texts>",
        t);
    ASSERT_TRUE(r.ok) << r.error;
    // The XML declaration gives no event, and the CDATA part joins the text around it with its
    // angle brackets intact.
    const std::vector<std::string> expected = {
        "begin", "<texts lang=ko b=<&A", "?tool:run", "<e", "/e", "text:\n  ", "<t id=1", "text:a > <x>\"'A", "/t", "/texts", "end",
    };
    EXPECT_EQ(expected, t.events);
}

TEST(Xml, MultiByteTextArrivesWhole) {
    Trace t;
    const std::string value = "저장 &amp; 불러오기\n한국어\n텍스트";
    ASSERT_TRUE(xml::parse("<t>" + value + "</t>", t).ok);
    // Index 2 follows "begin" and "<t".
    EXPECT_EQ("text:저장 & 불러오기\n한국어\n텍스트", t.events[2]);
    // Unless the text came in several pieces, the joining above would prove nothing.
    EXPECT_GT(t.textPieces, 1);
}

TEST(Xml, RefusesDocumentTypesAndEntityDeclarations) {
    // The declaration itself is refused, whether or not the entity is used; an expanded entity
    // would show as "text:boom".
    const char* documents[] = {
        "<!DOCTYPE a><a/>",
        "<!DOCTYPE a [<!ENTITY x \"boom\">]><a>&x;</a>",
        "<!DOCTYPE a SYSTEM \"http://127.0.0.1:1/a.dtd\"><a/>",
        "<!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><a>&x;</a>",
    };
    for (const char* doc : documents) {
        Trace t;
        xml::Result r = xml::parse(doc, t);
        EXPECT_FALSE(r.ok) << doc;
        EXPECT_FALSE(r.error.empty());
        // onEndParsing must not run for a refused document.
        EXPECT_EQ(std::find(t.events.begin(), t.events.end(), "end"), t.events.end());
        EXPECT_EQ(std::find(t.events.begin(), t.events.end(), "text:boom"), t.events.end());
    }
}

TEST(Xml, MalformedInputReportsLine) {
    const std::pair<std::string, int> cases[] = {
        {"<a>\n<b></a>", 2}, {"<a>\n\n&undefined;</a>", 3}, {"<a>", 1}, {"", 1}, {"<a>\xe0\xa4</a>", 1},
        {"<a></a><b/>", 1},
    };
    for (const auto& [doc, line] : cases) {
        Trace t;
        xml::Result r = xml::parse(doc, t);
        EXPECT_FALSE(r.ok) << doc;
        EXPECT_EQ(line, r.line) << doc;
        EXPECT_FALSE(r.error.empty());
    }
}

}  // namespace
}  // namespace plat
