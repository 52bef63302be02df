#include "core/json.h"

#include <gtest/gtest.h>

#include <limits>

#include <string>

namespace veltor {
namespace {

TEST(Json, CyrillicTextIsWrittenAsItIsAndReadsBackTheSame) {
    const Json document = {{"среда", "Природный газ"},
                           {"состав", {{"метан", 96.5}, {"азот", 1.25}}},
                           {"номер", 7},
                           {"примечание", "ГОСТ 30319.2 «кавычки» \"и\" \\ \n"}};
    for (const int indent : {-1, 2}) {
        const std::string text = JsonText(document, indent);
        EXPECT_NE(text.find("\"среда\""), std::string::npos) << text;
        EXPECT_NE(text.find("\"Природный газ\""), std::string::npos) << text;
        EXPECT_EQ(text.find("\\u"), std::string::npos) << text;
        std::string error;
        const auto back = ParseJson(text, error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(*back, document);
        EXPECT_EQ((*back)["состав"]["азот"].get<double>(), 1.25);
    }
    EXPECT_EQ(JsonText(Json{{"a", 1}}, -1), "{\"a\":1}");
}

TEST(Json, TextThatIsNotUtf8IsNeitherWrittenNorRead) {
    // A Windows-1251 "газ": text from an old settings file read without conversion.
    const std::string cp1251 = "\xE3\xE0\xE7";
    EXPECT_THROW((void)JsonText(Json{{"среда", cp1251}}, 2), Json::type_error);
    std::string error;
    EXPECT_FALSE(ParseJson("{\"среда\": \"" + cp1251 + "\"}", error));
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
}

TEST(Json, ABadDocumentGivesNoValueAndThePlaceWhereReadingStopped) {
    struct Case {
        const char* text;
        const char* place;
    };
    const Case cases[] = {
        // The place is the last byte read: the end of the token that does not fit.
        {"{\n  \"p\": 0.6833,\n  \"t\" 20\n}", "line 3, column 8: "},   // the colon is missing before 20
        {"[1, 2,\n3", "line 2, column 2: "},                             // the document ends inside the array
        {"", "line 1, column 1: "},
        {"{\"p\": 0,6833}", "line 1, column 12: "},                     // a decimal comma
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseJson(c.text, error)) << c.text;
        EXPECT_EQ(error.rfind(c.place, 0), 0u) << c.text << " -> " << error;
    }
}

TEST(JsonString, EscapesQuotesAndControlsAndKeepsUtf8) {
    EXPECT_EQ(JsonString("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_EQ(JsonString("\r\n\t\x01"), "\"\\r\\n\\t\\u0001\"");
    EXPECT_EQ(JsonString("м<sup>3</sup>/ч"), "\"м<sup>3</sup>/ч\"");
    // A byte that is no UTF-8 becomes U+FFFD instead of damaging the document.
    EXPECT_EQ(JsonString("a\xff"), "\"a\xef\xbf\xbd\"");
}

TEST(JsonWriter, KeepsCommasNestingAndShortestNumbers) {
    JsonWriter w;
    w.BeginObject();
    w.Field("p", 300.0f);
    w.Field("k", 0.99910367f);
    w.Field("ok", true);
    w.Key("list");
    w.BeginArray();
    w.Int(1);
    w.Number(std::numeric_limits<double>::quiet_NaN());
    w.EndArray();
    w.EndObject();
    EXPECT_EQ(w.Text(), "{\"p\":300,\"k\":0.99910367,\"ok\":true,\"list\":[1,null]}");
}

}  // namespace
}  // namespace veltor
