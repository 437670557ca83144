#include "text/Parameters.h"

#include <gtest/gtest.h>

namespace {

struct ExtractCase {
    const char *source;
    const char *name;
    const char *separator;
    bool cleanUp;
    const char *terminator;
    const char *expected;
};

TEST(ParametersTest, ExtractParameterTable)
{
    const ExtractCase cases[] = {
        {"/DEBUG=MAX /SILENT", "/DEBUG", "=", false, " ", "MAX"},
        {"/SILENT /DEBUG=MAX", "/DEBUG", "=", false, " ", "MAX"},
        {"DEBUG=1 /X", "DEBUG", "=", false, " ", "1"},             // at the very start, no terminator before it
        {"/NODEBUG=1 /SILENT", "DEBUG", "=", false, " ", ""},      // never inside a longer word
        {"/XDEBUG=1 DEBUG=2", "DEBUG", "=", false, " ", "2"},
        {"A=1 B=last", "B", "=", false, " ", "last"},              // last pair runs to the end
        {"/TITLE=\"two words\" /X", "/TITLE", "=", false, " ", "two words"},
        {"/TITLE=\"two words", "/TITLE", "=", false, " ", "two words"}, // unclosed quote runs to the end
        {"/debug=Max", "/DEBUG", "=", false, " ", "Max"},          // case-insensitive name, value keeps its case
        {"/DEBUG=MAX", "/debug", "=", false, " ", "MAX"},
        {"A=1 B=2", "C", "=", false, " ", ""},                     // absent
        {"a=1&b=x y&c=3", "b", "=", false, "&", "x y"},            // address query
        {"<title>Hello</title>", "<title", ">", false, "<", "Hello"}, // tag-like: anywhere
        {"x<b>bold</b>", "b", ">", false, "<", "bold"},
        {"a<Name>x", "<Name", ">", false, " ", "x"},            // separator ">" also matches anywhere
        {"A=\"  padded \" B=2", "A", "=", true, " ", "padded"},    // clean-up trims
        {"A=rest of text", "A", "=", false, "", "rest of text"},    // no terminator: the rest
    };
    for (const ExtractCase &c : cases)
        EXPECT_EQ(qlGeneral::ExtractParameter(c.source, c.name, c.separator, c.cleanUp, c.terminator),
                  QString::fromUtf8(c.expected))
            << c.source << " / " << c.name;
}

TEST(ParametersTest, ExtractParameterExTable)
{
    struct ExCase {
        const char *source;
        const char *name;
        bool tokenStart;
        bool cleanUp;
        const char *expected;
    };
    const ExCase cases[] = {
        {"/XDEBUG=1 /Y", "DEBUG", false, false, "1"},  // without the token-start rule a name matches inside a word
        {"/XDEBUG=1 /Y", "DEBUG", true, false, ""},
        {"DEBUG=1 /Y", "DEBUG", true, false, "1"},
        {"T=\"a b\" U=2", "T", true, false, "a b"},
        {"T=\"a b", "T", true, false, "a b"},
        {"T=\"a\tb\" U=2", "T", true, true, "a b"},    // field clean-up: a tab becomes a space
        {"a<Name>x", "<Name", true, false, ""},         // no tag exception: the token-start rule still applies
    };
    for (const ExCase &c : cases)
        EXPECT_EQ(qlGeneral::ExtractParameterEx(c.source, c.name, c.name[0] == '<' ? ">" : "=", c.cleanUp, " ",
                                                c.tokenStart),
                  QString::fromUtf8(c.expected))
            << c.source << " / " << c.name << " / " << c.tokenStart;
}

} // namespace
